#!/usr/bin/env bash
# Measures the terminal host in a pseudo-terminal of 80 x 25, from the bytes
# the programs write there (no terminal multiplexer in between):
#  - the CPU vyx_demo uses while it waits at its command bar (the target is
#    under 1% of one core);
#  - the time from a key to the first byte of the frame that shows it, in
#    vyx_demo at its bar: F opens the Files menu, a lone Esc closes it (the
#    key decoder first waits for the rest of a sequence; the target is under
#    50 ms);
#  - the bytes sent for the first screen, for a change of every cell and for
#    a change of one cell (the terminal probe's test pattern).
# Times are median, minimum and maximum over several runs (BENCH_RUNS,
# default 9), each beside an ncurses program doing the same
# (bench/measure/bar_ncurses.cpp: getch with keypad on, its default ESCDELAY).
# Usage: scripts/bench_terminal.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
probe="$build/tests/terminal/terminal_probe"
demo="$build/demo/vyx_demo"
peer="$build/bench/measure_bar_ncurses"
for p in "$probe" "$demo" "$peer"; do
  if [ ! -x "$p" ]; then
    echo "bench_terminal: $p is missing; build it with: cmake --build $build --target $(basename "$p")" >&2
    exit 1
  fi
done

python3 - "$probe" "$demo" "$peer" "$(pwd)/scripts" <<'PY'
import os, sys
probe, demo, peer, scripts = sys.argv[1:5]
sys.path.insert(0, scripts)
import bench_pty as b

RUNS = int(os.environ.get("BENCH_RUNS", "9"))
IDLE_SECONDS = float(os.environ.get("BENCH_IDLE_SECONDS", "5"))
demo_dir = os.path.dirname(os.path.abspath(demo))

def start_demo():
    pid, fd, _ = b.spawn([os.path.abspath(demo)], cwd=demo_dir)
    b.until_frame_with(fd, b"quickRef")
    # The two pages of introduction each wait for a key; then the bar.
    for _ in range(2):
        b.drain(fd, quiet=0.3)
        os.write(fd, b" ")
    b.drain(fd, quiet=0.3)
    return pid, fd

def start_peer():
    pid, fd, _ = b.spawn([os.path.abspath(peer)])
    b.until_frame_with(fd, b"quickRef")
    return pid, fd

programs = (("vyx_demo", start_demo, b"q "), ("ncurses peer", start_peer, b"q"))

# CPU while waiting at the bar.
print(f"waiting at the bar, share of one core over {IDLE_SECONDS:g} s:")
for name, start, quit_keys in programs:
    shares = []
    for _ in range(3):
        pid, fd = start()
        shares.append(b.idle_cpu_percent(pid, fd, IDLE_SECONDS))
        b.finish(pid, fd, quit_keys)
    print(f"  {name:<14}" + b.summary(shares, unit="%", scale=1.0, digits=2))

# A key to the first byte of the frame that shows it: F, then a lone Esc.
print("a key to the first byte of the frame that shows it:")
for name, start, quit_keys in programs:
    letter, escape = [], []
    pid, fd = start()
    for _ in range(RUNS):
        letter.append(b.key_to_first_byte(fd, b"f"))
        escape.append(b.key_to_first_byte(fd, b"\x1b"))
    b.finish(pid, fd, quit_keys)
    print(f"  {name:<14}F (menu opens):   " + b.summary(letter))
    print(f"  {'':<14}lone Esc (closes): " + b.summary(escape))

# Bytes per frame, the probe's test pattern.
pid, fd, _ = b.spawn([os.path.abspath(probe), "frames"])
first = len(b.drain(fd))
os.write(fd, b"x")
full = len(b.drain(fd))
os.write(fd, b"x")
one = len(b.drain(fd))
b.finish(pid, fd, b"q")
print(f"first screen (80 x 25, every character and colour): {first} bytes")
print(f"every cell changed: {full} bytes")
print(f"one cell changed: {one} bytes")
PY
