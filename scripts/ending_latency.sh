#!/usr/bin/env bash
# How long a busy program takes to end after Ctrl-C or SIGTERM, in a tmux
# pane: vyx_demo reading /dev/zero, a command that never stops writing
# (yes), and `type` of a 99 MB file. Usage: scripts/ending_latency.sh [BUILD]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
probe=$build/tests/terminal/terminal_probe demo=$build/demo/vyx_demo
work=$(mktemp -d) socket=vyx-latency-$$
trap 'tmux -L $socket kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
truncate -s 99M "$work/big"
now_ms() { echo $(($(date +%s%N) / 1000000)); }
gone() { [ ! -e /proc/$1 ] || [ "$(awk '{print $3}' /proc/$1/stat 2>/dev/null)" = Z ]; }
run_case() {  # name, how (ctrl-c | term), program line (writes "pid N" to ./pid)
  rm -f "$work/pid"
  printf 'trap : INT\ncd %s\nexport TERM=tmux-256color\n%s\nsleep 30\n' "$work" "$3" > "$work/run.sh"
  tmux -L $socket -f /dev/null new-session -d -x 80 -y 25 -s t "dash $work/run.sh"
  until [ -s "$work/pid" ]; do sleep 0.01; done
  local pid; pid=$(awk '{print $2}' "$work/pid")
  sleep 0.5
  local start; start=$(now_ms)
  if [ "$2" = ctrl-c ]; then tmux -L $socket send-keys -t t -H 03; else kill -TERM "$pid"; fi
  until gone "$pid"; do sleep 0.001; done
  printf '%-28s %-7s ended after %4d ms\n' "$1" "$2" $(($(now_ms) - start))
  tmux -L $socket kill-server
  sleep 0.2
}
for how in ctrl-c term; do
  run_case "input that never pauses" $how "sh -c 'echo pid \$\$ > pid; exec $demo < /dev/zero'"
  run_case "a command that never pauses" $how "$probe command pid 'yes vyx-latency'"
  run_case "type of a 99 MB file" $how "$probe command pid 'type big'"
done
