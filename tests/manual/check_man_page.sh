#!/usr/bin/env bash
# The man page is built, man renders it without a complaint, and its OPTIONS name every option
# that --help lists, the render's and --info's, and none that --help does not: an option cannot
# come or go without the manual.
# Usage: check_man_page.sh QUORREL_RENDER MAN_PAGE
set -euo pipefail
tool=$1 page=$2

fail() {
  echo "check_man_page: $*" >&2
  exit 1
}

# The options a help names at the start of its lines: "  -h,--help", "  --rate HZ".
options_of() {
  awk '/^  -/ { print $1 }' | tr ',' '\n'
}

[ -s "$page" ] || fail "$page is not built"
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
# Plain ASCII at 80 columns and no hyphenation, so that no option is broken across lines.
text=$(LC_ALL=C MANWIDTH=80 MANROFFOPT=-rHY=0 man -l "$page" 2>"$errors")
[ ! -s "$errors" ] || fail "man -l $page complains:"$'\n'"$(cat "$errors")"
section=$(sed -n '/^OPTIONS$/,/^[A-Z]/p' <<<"$text")
[ -n "$section" ] || fail "$page has no OPTIONS section"

helped=$( ("$tool" --help; "$tool" --info --help) | options_of | sort -u)
[ -n "$helped" ] || fail "$tool --help lists no options"
documented=$(grep -o -- '\(^\|[ (,]\)--\?[a-z][a-z-]*' <<<"$section" | sed 's/^[ (,]//' | sort -u)
missing=$(comm -23 <(echo "$helped") <(echo "$documented"))
[ -z "$missing" ] || fail "the man page's OPTIONS do not name what --help lists:"$'\n'"$missing"
unknown=$(comm -13 <(echo "$helped") <(echo "$documented"))
[ -z "$unknown" ] || fail "the man page's OPTIONS name what --help does not list:"$'\n'"$unknown"
echo "$page names the $(wc -l <<<"$helped") options that --help lists"
