#!/usr/bin/env bash
# Measures what waiting costs in the terminal host, in a pseudo-terminal of
# 80 x 25: the share of one core used over a few seconds with no key sent by
#  - vyx_demo at its command bar (a wait of the library: getkey, held until
#    a key comes; the target is 0), and
#  - a program's own loop that polls keyhit and reads the C library's clock
#    between the calls (the terminal probe's clockloop: woken at each timer
#    tick, about 18 times a second, so that the loop goes on as under DOS).
# Usage: scripts/bench_idle.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
probe="$build/tests/terminal/terminal_probe"
demo="$build/demo/vyx_demo"
for p in "$probe" "$demo"; do
  if [ ! -x "$p" ]; then
    echo "bench_idle: $p is missing; build it with: cmake --build $build --target $(basename "$p")" >&2
    exit 1
  fi
done

python3 - "$probe" "$demo" "$(pwd)/scripts" <<'PY'
import os, sys, tempfile
probe, demo, scripts = sys.argv[1:4]
sys.path.insert(0, scripts)
import bench_pty as b

SECONDS = float(os.environ.get("BENCH_IDLE_SECONDS", "5"))
demo_dir = os.path.dirname(os.path.abspath(demo))

def start_demo():
    pid, fd, _ = b.spawn([os.path.abspath(demo)], cwd=demo_dir)
    b.until_frame_with(fd, b"quickRef")
    for _ in range(2):
        b.drain(fd, quiet=0.3)
        os.write(fd, b" ")
    b.drain(fd, quiet=0.3)
    return pid, fd

def start_loop():
    log = os.path.join(tempfile.mkdtemp(), "log")
    pid, fd, _ = b.spawn([os.path.abspath(probe), "clockloop", log, "3600"])
    return pid, fd

print(f"share of one core over {SECONDS:g} s with no key:")
for name, start, keys in (("vyx_demo at its bar", start_demo, b"q "),
                          ("own keyhit loop", start_loop, b"x")):
    shares = []
    for _ in range(3):
        pid, fd = start()
        shares.append(b.idle_cpu_percent(pid, fd, SECONDS))
        b.finish(pid, fd, keys)
    print(f"  {name:<20}" + b.summary(shares, unit="%", scale=1.0, digits=3))
PY
