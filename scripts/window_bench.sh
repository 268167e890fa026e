#!/usr/bin/env bash
# The window host measured on a private X server (Xvfb): the CPU vyx_demo
# uses waiting at its bar, and the time from a key (Right, which moves the
# bar's highlight) to the window showing the new frame, read back from the
# window's pixels. Once with SDL's default renderer, once with software
# drawing straight into the window's framebuffer, and once through SDL's
# software renderer. Each figure is the median, least and most over KEYS
# keys; the load the machine carried while they were measured is printed
# beside them (its load average, and how busy its processors were from
# /proc/stat), since on a shared machine the scheduler's delays are part of
# every key's time.
#
#   scripts/window_bench.sh [BUILD_DIR]      (default: build, already built)
#   IDLE_SECONDS=20 KEYS=30                   how long to watch, how many keys
#   RUNS=1                                    measurements of each renderer, alternating
#   BUSY=0                                    busy loops of our own kept running while the
#                                             keys are measured (a load of that many
#                                             processors added to whatever else runs)
set -euo pipefail

build=$(cd "${1:-build}" && pwd)
idle_seconds=${IDLE_SECONDS:-20}
keys=${KEYS:-30}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/vyx-window-bench.XXXXXX")
xvfb_pid=""
demo_pid=""
spinners=()
cleanup() {
  for p in "${spinners[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -n "$demo_pid" ] && kill "$demo_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

c++ -O2 -o "$work/window_latency" "$here/window_latency.cpp" -lX11 -l:libXtst.so.6

# Xvfb picks a free display and says which on the descriptor given.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 1600x1000x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
read -r number <"$work/display"
export DISPLAY=":$number"

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
busy_ticks() { awk '/^cpu / {print $2 + $3 + $4 + $7 + $8, $2 + $3 + $4 + $5 + $6 + $7 + $8}' /proc/stat; }
cpus=$(nproc)
hz=$(getconf CLK_TCK)

stats() {  # median min max of the numbers on standard input
  sort -n | awk '{v[NR] = $1} END {printf "median %.2f  min %.2f  max %.2f", v[int((NR + 1) / 2)], v[1], v[NR]}'
}

run() {
  local name=$1
  shift
  xdotool mousemove 0 0
  (cd "$build/demo" && exec env VYX_HOST=window VYX_WINDOW_SCALE=1 "$@" setsid ./vyx_demo \
     </dev/null >/dev/null 2>"$work/errors") &
  demo_pid=$!
  local w=""
  for _ in $(seq 200); do
    w=$(xdotool search --onlyvisible --name vyx_demo 2>/dev/null | head -1) && [ -n "$w" ] && break
    sleep 0.05
  done
  [ -n "$w" ] || { cat "$work/errors" >&2; echo "no window" >&2; exit 1; }
  xdotool windowfocus --sync "$w"
  sleep 1; xdotool key space; sleep 1; xdotool key space; sleep 2
  local pid=$demo_pid before after
  before=$(ticks "$pid")
  sleep "$idle_seconds"
  after=$(ticks "$pid")
  local cpu
  cpu=$(awk -v t=$((after - before)) -v s="$idle_seconds" -v hz="$hz" 'BEGIN {printf "%.3f", 100 * t / hz / s}')
  # Row 2 of the screen (the bar's items) at scale 1: lines 16 to 31.
  local latency load b0 b1
  spinners=()
  for _ in $(seq "${BUSY:-0}"); do
    sh -c 'while :; do :; done' &
    spinners+=($!)
  done
  b0=$(busy_ticks)
  latency=$("$work/window_latency" "$w" Right "$keys" 16 16 | stats)
  b1=$(busy_ticks)
  for p in "${spinners[@]}"; do kill "$p" 2>/dev/null || true; done
  spinners=()
  load=$(awk -v a="$b0" -v b="$b1" -v n="$cpus" 'BEGIN {split(a, x, " "); split(b, y, " ");
    t = y[2] - x[2]; p = (t > 0) ? 100 * (y[1] - x[1]) / t : 0; printf "%.0f%% of %d processors busy", p, n}')
  printf '%-9s idle at the bar: %s%% of one core over %ss; key to frame (ms, %s keys): %s; load %s, %s\n' \
    "$name" "$cpu" "$idle_seconds" "$keys" "$latency" "$(cut -d' ' -f1 /proc/loadavg)" "$load"
  kill "$demo_pid" 2>/dev/null || true
  wait "$demo_pid" 2>/dev/null || true
  demo_pid=""
}

for _ in $(seq "${RUNS:-1}"); do
  run default
  # Software drawing straight into the window: the host draws the rows that
  # changed into the window's framebuffer and sends only those.
  run software SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  # SDL's software renderer: the whole window copied and sent each frame.
  run renderer SDL_RENDER_DRIVER=software
done
