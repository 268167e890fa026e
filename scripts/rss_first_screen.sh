#!/bin/sh
# Resident memory of vyx_demo at its first screen (the command bar shown),
# per host, beside the ncurses program that draws a bar of its own
# (bench/measure/bar_ncurses.cpp), and the shared libraries each has mapped
# then. The terminal host and the ncurses program run in a pseudo-terminal
# of their own; the window host on a private X server (Xvfb) when there is
# one; the headless host with its keys on a redirected standard input.
#
#   scripts/rss_first_screen.sh [build folder]      (default: build)
set -eu

build=${1:-build}
demo="$build/demo/vyx_demo"
[ -x "$demo" ] || { echo "no $demo: build it first (cmake --build $build --target vyx_demo)"; exit 1; }
folder=$(cd "$(dirname "$demo")" && pwd)
peer="$(cd "$build" && pwd)/bench/measure_bar_ncurses"

python3 - "$folder" "$peer" "$(cd "$(dirname "$0")" && pwd)" <<'PY'
import os, shutil, subprocess, sys, tempfile, time
folder, peer, scripts = sys.argv[1], sys.argv[2], sys.argv[3]
sys.path.insert(0, scripts)
import bench_pty as b

def rss_kib(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return None

def libraries(pid):
    names = set()
    with open(f"/proc/{pid}/maps") as f:
        for line in f:
            path = line.split()[-1] if len(line.split()) >= 6 else ""
            if ".so" in path:
                names.add(os.path.basename(path).split(".so")[0])
    return sorted(names)

def report(name, pid):
    rss = rss_kib(pid)
    libs = libraries(pid)
    print(f"  {name:<22} {rss / 1024:6.1f} MiB  {len(libs):3d} libraries: {' '.join(libs)}")
    return rss

results = {}
print("resident memory at the first screen (VmRSS), and the shared libraries mapped:")
if os.access(peer, os.X_OK):
    pid, fd, _ = b.spawn([peer])
    b.until_frame_with(fd, b"quickRef")
    time.sleep(0.2)
    results["ncurses"] = report("ncurses program", pid)
    b.finish(pid, fd, b"q")
else:
    print(f"  ncurses program: {peer} is not built")

pid, fd, _ = b.spawn([os.path.join(folder, "vyx_demo")], cwd=folder)
b.until_frame_with(fd, b"quickRef")
time.sleep(0.2)
results["terminal"] = report("vyx_demo, terminal", pid)
b.finish(pid, fd, b"q ")

# Headless: the first screen is shown once the program waits at the bar;
# the introduction pages are passed by keys from a pipe that is kept open.
env = dict(os.environ, VYX_HOST="headless", VYX_MOUSE="0")
p = subprocess.Popen([os.path.join(folder, "vyx_demo")], cwd=folder, env=env, stdin=subprocess.PIPE,
                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
p.stdin.write(b"  "); p.stdin.flush()
time.sleep(0.5)
results["headless"] = report("vyx_demo, headless", p.pid)
p.stdin.write(b"q "); p.stdin.close()
p.wait(timeout=10)

xvfb = shutil.which("Xvfb")
if xvfb:
    display = f":{200 + os.getpid() % 500}"
    server = subprocess.Popen([xvfb, display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        env = dict(os.environ, VYX_HOST="window", DISPLAY=display)
        env.pop("WAYLAND_DISPLAY", None)
        p = subprocess.Popen([os.path.join(folder, "vyx_demo")], cwd=folder, env=env,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        time.sleep(2.0)
        results["window"] = report("vyx_demo, window", p.pid)
        p.terminate(); p.wait(timeout=10)
    finally:
        server.terminate(); server.wait(timeout=10)
else:
    print("  vyx_demo, window: Xvfb is not installed")

if "ncurses" in results:
    for host in ("terminal", "headless", "window"):
        if host in results:
            print(f"  {host} / ncurses: {results[host] / results['ncurses']:.2f}x")
PY
