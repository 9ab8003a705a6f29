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
echo "check_package: $want"
