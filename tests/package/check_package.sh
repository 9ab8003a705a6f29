#!/usr/bin/env bash
# The Windows package as a user unpacks it: every file it should hold, the licence in ASCII
# with CR LF line ends, and the tool run from the package's folder finding the DLL beside it
# and telling of the package's test WAVE. check_guide.py opens the guide's page.
# Usage: check_package.sh BUILD_DIR STRIP RUN (RUN starts a Windows program: scripts/wine-run)
set -euo pipefail
build=$1 strip=$2 run=$3
source=$(cd "$(dirname "$0")/../.." && pwd)

fail() {
  echo "check_package: $*" >&2
  exit 1
}

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
"$source/scripts/stage-package" "$build" "$stage/quorrel" "$strip"
cd "$stage/quorrel"

want="LICENSE.txt USER-GUIDE.html loop-test.wav quorrel-render.exe quorrel.dll"
held=$(ls | tr '\n' ' ')
[ "$held" = "$want " ] || fail "the package holds $held, not $want"

for text in LICENSE.txt; do
  ! LC_ALL=C grep -q '[^[:print:][:space:]]' "$text" || fail "$text holds bytes beyond ASCII"
  lines=$(wc -l <"$text")
  ended=$(grep -c $'\r$' "$text" || true)
  [ "$lines" -gt 0 ] && [ "$ended" = "$lines" ] || fail "$text: $ended of $lines lines end in CR LF"
done
grep -q 'quorrel-render.exe --info' USER-GUIDE.html || fail "the guide does not show quorrel-render.exe --info"

version=$("$run" ./quorrel-render.exe --version | tr -d '\r')
grep -qx 'module: NQ Quorrel V1\.1\.2 (.*\\quorrel\.dll)' <<<"$version" ||
  fail "the packaged tool finds no module beside it: $version"
info=$("$run" ./quorrel-render.exe --info loop-test.wav | tr -d '\r')
grep -q '^loop-test\.wav: plays: stereo, 16-bit, 22050 Hz' <<<"$info" ||
  fail "the packaged tool does not play the packaged loop-test.wav: $info"

# The guide's renders, run in a command prompt as its page shows them, with the package's folder
# for C:\Quorrel: each exits 0 and writes the file it names.
folder="Z:$(pwd | tr / '\\')"
/usr/bin/python3 -c 'import html, re, sys
page = open("USER-GUIDE.html", encoding="utf-8").read()
sys.stdout.write(html.unescape(re.sub(r"<[^>]+>", "", page)))' |
  awk '/^C:\\Quorrel> quorrel-render\.exe loop-test\.wav/ { line = substr($0, 13); go = 1 }
       go && !line { line = $0 }
       go && line {
         print line
         if (line !~ /\^$/) { print "if errorlevel 1 exit /b 1"; go = 0 }
         line = ""
       }' | sed "s|C:\\\\Quorrel|${folder//\\/\\\\}|g; s/\$/\r/" >guide.bat
renders=$(grep -c '^if errorlevel' guide.bat || true)
[ "$renders" -ge 5 ] || fail "the guide shows $renders renders from a command prompt, not 5"
"$run" cmd /c guide.bat >/dev/null 2>&1 || fail "a render of the guide fails in a command prompt"
for made in loop-out.wav "loop an octave down.wav" gated.wav gated.csv loop-16.wav reversed.wav; do
  [ "$(head -c 4 "$made" 2>/dev/null)" = RIFF ] || [ "${made##*.}" = csv ] && [ -s "$made" ] ||
    fail "the guide's render does not write $made"
done
echo "check_package: $want"
