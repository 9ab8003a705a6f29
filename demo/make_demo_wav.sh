#!/usr/bin/env bash
# Makes demo/phrase.wav, the file the demo renders: five plucked notes at 120 beats a
# minute (half a second each), a lower voice on the right channel, stereo 16-bit at
# 22050 Hz, so that a host at 44100 Hz also shows the module's rate conversion. Its
# smpl chunk loops the second to the fourth note. Run once; the file is kept in the
# repository, so the demo itself needs neither sox nor Python.
set -euo pipefail
cd "$(dirname "$0")"

rate=22050
beat=11025  # frames in half a second
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

notes=(C4 E4 G4 B4 C5)
lower=(C3 C3 E3 G3 C4)
parts=()
for i in "${!notes[@]}"; do
  sox -n -r "$rate" -c 2 -b 16 "$work/note$i.wav" \
    synth 0.5 pluck "${notes[$i]}" pluck "${lower[$i]}" fade 0 0.5 0.08 gain -6
  parts+=("$work/note$i.wav")
done
sox "${parts[@]}" "$work/phrase.wav"

# WAVE's smpl chunk stores the loop's last frame, not the one after it: the loop spans
# notes 2 to 4, frames beat to 4 * beat - 1.
python3 - "$work/phrase.wav" phrase.wav "$rate" "$beat" "$((4 * beat - 1))" <<'PY'
import struct, sys
source, target, rate, start, last = sys.argv[1], sys.argv[2], *map(int, sys.argv[3:])
data = bytearray(open(source, "rb").read())
header = struct.pack("<9I", 0, 0, 1_000_000_000 // rate, 60, 0, 0, 0, 1, 0)
loop = struct.pack("<6I", 0, 0, start, last, 0, 0)
data += b"smpl" + struct.pack("<I", len(header) + len(loop)) + header + loop
data[4:8] = struct.pack("<I", len(data) - 8)
open(target, "wb").write(data)
PY
echo "made demo/phrase.wav: $(soxi -s phrase.wav) frames, loop $beat to $((4 * beat - 1))"
