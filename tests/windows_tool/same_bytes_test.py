#!/usr/bin/env python3
"""quorrel-render.exe under wine against the Linux build's quorrel-render: the same renders of
the same files give the same bytes (WAVE, CSV, standard output) and say the same on standard
error. Then a render that Ctrl-C ends (wine hands the console a SIGINT as Ctrl-C) leaves the
file it would replace as it was, and no temporary file.

    same_bytes_test.py LINUX_TOOL WINDOWS_TOOL WINE_RUN
Exits 77 (skipped) when the Linux tool is not built: scripts/test-all builds it first."""
import os
import signal
import struct
import subprocess
import sys
import tempfile
import time

SKIPPED = 77


def wav(path, frames, channels, bits, rate, loop=None, seed=1):
    x, data, peak = seed, bytearray(), (1 << (bits - 1)) - 1
    for n in range(frames):
        for c in range(channels):
            x = (x * 1103515245 + 12345) & 0x7FFFFFFF
            ramp = ((n * (7 + 3 * c)) % 2000 - 1000) / 1000
            value = int((0.6 * ramp + 0.3 * ((x % 2001) - 1000) / 1000) * peak)
            data += struct.pack('<i', value)[:bits // 8]
    align = channels * bits // 8
    fmt = struct.pack('<HHIIHH', 1, channels, rate, rate * align, align, bits)
    body = b'fmt ' + struct.pack('<I', len(fmt)) + fmt
    if loop:
        smpl = struct.pack('<9I', 0, 0, 0, 60, 0, 0, 0, 1, 0) + \
            struct.pack('<6I', 0, 0, loop[0], loop[1], 0, 0)
        body += b'smpl' + struct.pack('<I', len(smpl)) + smpl
    body += b'data' + struct.pack('<I', len(data)) + bytes(data) + b'\0' * (len(data) % 2)
    with open(path, 'wb') as out:
        out.write(b'RIFF' + struct.pack('<I', 4 + len(body)) + b'WAVE' + body)


# Each render: the input and the options; OUT, CSV are the files each build writes, and "-"
# sends one to standard output.
RENDERS = [
    ('s24.wav', '-o OUT --duration 0.3'),
    ('m16.wav', '-o OUT --csv CSV --format 16 --duration 0.3'),
    ('loop16.wav', '-o OUT --csv CSV --csv-every 7 --format 24 --repeat on --use-file-loop on '
                   '--duration 0.6'),
    ('s24.wav', '-o OUT --format 16 --repeat on --direction rev --rewind 0.001:10 --duration 0.4'),
    ('loop16.wav', '-o OUT --csv CSV --repeat on --gate-mode trigger '
                   '--gate 0:0,0.01+0.001:10,0.2+0.001:10 --duration 0.4'),
    ('m16.wav', '-o OUT --repeat off --gate 0:10,0.05:0,0.07:-10,0.2:0,0.21:10 '
                '--rewind 0.1+0.0005:10 --duration 0.4'),
    ('m16.wav', '-o OUT --format 24 --pitch 0:-12st,0.2~+19st,0.4:5.013 --rate 96000 '
                '--block-size 37 --duration 0.5'),
    ('s24.wav', '-o OUT --csv CSV --repeat on --rewind-mode file-pos '
                '--file-pos 0:2,0.05:5,0.1:8,0.12~1 --rewind 0.01+0.002:10 --rate 22050 '
                '--block-size 1000 --duration 0.4'),
    ('loop16.wav', '-o OUT --start-adj 0:2,0.2~8 --end-adj 0:9,0.2~1 '
                   '--rewind 0:10,0.05+0.001:10 --rate 48000 --block-size 1 --duration 0.3'),
    ('loop24m.wav', '-o OUT --format 16 --repeat on --direction rev --pitch 0:7.3 '
                    '--start-adj 0:1 --end-adj 0:8 --rewind 0.001:10 --duration 0.4'),
    ('m16.wav', '-o OUT --repeat off'),  # the length the play rules give
    ('s24.wav', '-o - --format 24 --duration 0.2'),  # standard output, in binary mode
    ('loop16.wav', '-o OUT --csv - --repeat on --duration 0.05'),
]
# Refusals, said alike: a usage error, and an output that is the input.
REFUSED = [('short.wav', '-o OUT --plot-less-option'), ('short.wav', '-o short.wav')]


def run(command, cwd):
    done = subprocess.run(command, cwd=cwd, capture_output=True, timeout=240)
    return done.returncode, done.stdout, done.stderr.replace(b'\r\n', b'\n')


def render(tool, work, name, options, side):
    args = options.replace('OUT', f'out.{side}.wav').replace('CSV', f'out.{side}.csv').split()
    code, out, err = run(tool + [name] + args, work)
    files = {}
    for kind in ('wav', 'csv'):
        path = os.path.join(work, f'out.{side}.{kind}')
        if os.path.exists(path):
            with open(path, 'rb') as f:
                files[kind] = f.read()
            os.remove(path)
    return code, out, err, files


def compare(linux, windows, work):
    failures = []
    for name, options in RENDERS + REFUSED:
        ours = render(linux, work, name, options, 'side')
        theirs = render(windows, work, name, options, 'side')
        rendered = ours[0] == 0 and bool(ours[1] or ours[3].get('wav'))
        if rendered != ((name, options) in RENDERS):
            failures.append(f'{name} {options}: the Linux tool exited {ours[0]}: {ours[2]}')
        for what, a, b in zip(('exit code', 'standard output', 'standard error', 'files'),
                              ours, theirs):
            if a != b:
                shown = (a, b) if what in ('exit code', 'standard error') else ''
                failures.append(f'{name} {options}: the {what} differs {shown}')
    return failures


def interrupted(windows, work):
    kept = os.path.join(work, 'kept.wav')
    with open(kept, 'wb') as f:
        f.write(b'the user\'s own file')
    render_ = subprocess.Popen(windows + ['s24.wav', '-o', 'kept.wav', '--duration', '36000',
                                          '--repeat', 'on'],
                               cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    partial = lambda: [n for n in os.listdir(work) if n.startswith('.kept.wav.partial-')]
    deadline = time.time() + 60
    while not partial() and time.time() < deadline and render_.poll() is None:
        time.sleep(0.05)
    if not partial():
        render_.kill()
        return ['the render made no temporary file to interrupt']
    time.sleep(0.3)
    render_.send_signal(signal.SIGINT)
    try:
        code = render_.wait(timeout=60)
    except subprocess.TimeoutExpired:
        render_.kill()
        return ['Ctrl-C did not end the render']
    failures = []
    if code == 0:
        failures.append('a render ended by Ctrl-C exited 0')
    with open(kept, 'rb') as f:
        if f.read() != b'the user\'s own file':
            failures.append('Ctrl-C replaced the file the render would have replaced')
    if partial():
        failures.append(f'Ctrl-C left {partial()}')
    return failures


def main():
    linux_tool, windows_tool, wine_run = (os.path.abspath(arg) for arg in sys.argv[1:4])
    if not os.access(linux_tool, os.X_OK):
        print(f'skipped: no Linux build of the tool at {linux_tool}')
        return SKIPPED
    with tempfile.TemporaryDirectory(prefix='quorrel-same-bytes.') as work:
        wav(os.path.join(work, 'm16.wav'), 20000, 1, 16, 44100, seed=3)
        wav(os.path.join(work, 's24.wav'), 30011, 2, 24, 48000, seed=5)
        wav(os.path.join(work, 'loop16.wav'), 25000, 2, 16, 44100, loop=(3100, 17950), seed=7)
        wav(os.path.join(work, 'loop24m.wav'), 9000, 1, 24, 22050, loop=(400, 2500), seed=9)
        wav(os.path.join(work, 'short.wav'), 1500, 2, 16, 44100, seed=11)
        windows = [wine_run, windows_tool]
        failures = compare([linux_tool], windows, work) + interrupted(windows, work)
    for failure in failures:
        print(failure)
    print(f'{len(RENDERS + REFUSED)} renders compared; {len(failures)} failures')
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
