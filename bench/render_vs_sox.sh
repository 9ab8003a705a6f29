#!/usr/bin/env bash
# The render against sox on the same machine in one run: a stereo 16-bit file of MINUTES
# minutes rendered at --format 24 --repeat off, beside `sox in.wav -b 24 out.wav`, each run
# RUNS times in turn; the median times, their ratio, and each one's peak memory. Not a test:
# times on a shared machine are noisy, the ratio from one run is the figure to read.
#   bench/render_vs_sox.sh [quorrel-render] [MINUTES...]   (default: build/linux64, 10 60)
set -euo pipefail
tool=${1:-$(dirname "$0")/../build/linux64/quorrel-render}
shift || true
minutes=("$@")
[ ${#minutes[@]} -gt 0 ] || minutes=(10 60)
runs=${RUNS:-5}
work=$(mktemp -d "${TMPDIR:-/tmp}/quorrel-render-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT

# Seconds and peak resident kilobytes of one run, as "SECONDS KB".
measure() {
  /usr/bin/time -f '%e %M' -o "$work/time" "$@" >/dev/null 2>&1
  cat "$work/time"
}

median() { sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

echo "| input | quorrel-render s | sox s | ratio | quorrel-render peak KB | sox peak KB |"
echo "| --- | --- | --- | --- | --- | --- |"
for m in "${minutes[@]}"; do
  sox -n -r 44100 -b 16 -c 2 "$work/in.wav" synth "$((m * 60))" sine 440 sine 660 vol 0.5
  : >"$work/tool" && : >"$work/sox"
  for ((r = 0; r < runs; ++r)); do
    measure "$tool" "$work/in.wav" -o "$work/out.wav" --format 24 --repeat off >>"$work/tool"
    measure sox "$work/in.wav" -b 24 "$work/sox.wav" >>"$work/sox"
  done
  ts=$(cut -d' ' -f1 "$work/tool" | median) ss=$(cut -d' ' -f1 "$work/sox" | median)
  tk=$(cut -d' ' -f2 "$work/tool" | sort -n | tail -1) sk=$(cut -d' ' -f2 "$work/sox" | sort -n | tail -1)
  echo "| $m min stereo 16-bit | $ts | $ss | $(awk -v a="$ts" -v b="$ss" 'BEGIN {printf "%.2f", a / b}') | $tk | $sk |"
  rm -f "$work/in.wav" "$work/out.wav" "$work/sox.wav"
done
