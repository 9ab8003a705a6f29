#!/usr/bin/env bash
# Makes the user's guide's figures with quorrel-render (built by scripts/demo): the
# aliasing of a file recorded far above the host's rate. Needs sox (scripts/setup.sh).
set -euo pipefail
cd "$(dirname "$0")/.."

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# 43 kHz, inaudible, recorded at 96 kHz; a 44.1 kHz host hears it at 44.1 - 43 = 1.1 kHz.
# The rate goes before -n: there it is the rate synth makes the tone at, where after -n
# sox would make it at 48 kHz, folding 43 kHz to 5 kHz, and resample that.
sox -r 96000 -n -b 16 -c 1 "$work/43kHz-at-96kHz.wav" synth 0.01 sine 43000 gain -3
build/linux64/quorrel-render "$work/43kHz-at-96kHz.wav" -o "$work/out.wav" --repeat off \
  --rate 44100 --plot docs/aliasing.png
echo "docs/aliasing.png"
