#!/usr/bin/env bash
# Measures the terminal host in a pseudo-terminal of 80 x 25:
#  - the CPU a program uses while it waits 10 seconds for a key (the target
#    is under 1% of one core);
#  - the bytes sent to the terminal for the first screen, for a change of
#    every cell, and for a change of one cell;
#  - how long a lone Esc takes to reach the program (the decoder waits for
#    the rest of a sequence first; the target is under 50 ms), beside a letter.
# Usage: scripts/bench_terminal.sh [build folder]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
probe="$build/tests/terminal/terminal_probe"
if [ ! -x "$probe" ]; then
  echo "bench_terminal: $probe is missing; build it with: cmake --build $build --target terminal_probe" >&2
  exit 1
fi

python3 - "$probe" <<'PY'
import fcntl, os, select, struct, sys, termios, time

probe = sys.argv[1]
WAIT_SECONDS = 10
QUIET = 0.3  # a frame is over when the terminal has had nothing for this long

def spawn(args):
    pid, fd = os.forkpty()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LC_ALL="C.UTF-8")
        os.execve(probe, [probe] + args, env)
    return pid, fd

def drain(fd, quiet=QUIET, limit=5.0):
    """Bytes the program sends until it has been quiet for `quiet` seconds."""
    total, end = 0, time.monotonic() + limit
    while time.monotonic() < end:
        ready, _, _ = select.select([fd], [], [], quiet)
        if not ready:
            break
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        total += len(data)
    return total

def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

def finish(pid, fd):
    os.write(fd, b"q")
    drain(fd, 0.2)
    os.close(fd)
    os.waitpid(pid, 0)

# CPU while waiting for a key.
pid, fd = spawn(["keys", "/dev/null", "1"])
drain(fd)
start_cpu, start = cpu_seconds(pid), time.monotonic()
drain(fd, quiet=WAIT_SECONDS, limit=WAIT_SECONDS)
used, elapsed = cpu_seconds(pid) - start_cpu, time.monotonic() - start
finish(pid, fd)
print(f"waiting for a key: {used:.3f} s of CPU in {elapsed:.1f} s = {100 * used / elapsed:.2f}% of one core")

# Bytes per frame.
pid, fd = spawn(["frames"])
first = drain(fd)
os.write(fd, b"x")
full = drain(fd)
os.write(fd, b"x")
one = drain(fd)
finish(pid, fd)
print(f"first screen (80 x 25, every character and colour): {first} bytes")
print(f"every cell changed: {full} bytes")
print(f"one cell changed: {one} bytes")

# Key latency: from the byte written to the program ending on its keystroke.
def latency(key, runs=5):
    times = []
    for _ in range(runs):
        pid, fd = spawn(["keys", "/dev/null", "1"])
        drain(fd)
        start = time.monotonic()
        os.write(fd, key)
        while True:
            done, _ = os.waitpid(pid, os.WNOHANG)
            if done:
                break
            drain(fd, quiet=0.001, limit=0.01)
        times.append(time.monotonic() - start)
        os.close(fd)
    return 1000 * min(times), 1000 * max(times)

for name, key in (("a letter", b"a"), ("a lone Esc", b"\x1b")):
    low, high = latency(key)
    print(f"{name} to the program and its exit: {low:.1f} to {high:.1f} ms")
PY
