#!/bin/sh
# vyx_demo's footprint and start-up:
#  - peak resident memory over a whole scripted session (every command of
#    the bar, every demonstration but the mouse ones, which need a real
#    pointer), run headless with the keys in a redirected standard input;
#  - start-up time to the first drawn screen in a real terminal (tmux),
#    from launching the program until the pane shows the command bar.
#
#   scripts/bench_demo.sh [build folder]      (default: build)
set -eu

build=${1:-build}
demo="$build/demo/vyx_demo"
[ -x "$demo" ] || { echo "no $demo: build it first (cmake --build $build --target vyx_demo)"; exit 1; }
folder=$(cd "$(dirname "$demo")" && pwd)
keys=$(mktemp)
trap 'rm -f "$keys"' EXIT

# One byte a key; NUL and a scan code for an extended key (P: Down).
# A wait that ends on any key takes that key (x here) out of the file.
printf '  '                  >"$keys"   # the two introduction pages
printf 'flxdxq'             >>"$keys"   # Files: Load, Directory, close
printf 'rxhxex'             >>"$keys"   # quickRef, Help, Edit
printf 'db\033'             >>"$keys"   # Demos: advertisement, Esc
printf 'c1\000P\033hxe'     >>"$keys"   # moving windows: one down, help, end
printf 'dxexaxq'            >>"$keys"   # random windows, scrolling, no-mouse note, close
printf '\000P'              >>"$keys"   # the bar's second page
printf 'la\033p1\033'       >>"$keys"   # lmenu: Add, Esc; popup: 1, Esc
printf 'k\000P\n\033tae'    >>"$keys"   # pick list: Down, Enter, Esc; tmenu: Add, Exit
printf 'bxq '               >>"$keys"   # function-key bar, Quit, closing page

echo "vyx_demo: $demo"
if command -v /usr/bin/time >/dev/null 2>&1; then
    out=$(cd "$folder" && VYX_HOST=headless VYX_MOUSE=0 /usr/bin/time -f '%M %e %x' ./vyx_demo <"$keys" 2>&1 >/dev/null | tail -1)
    set -- $out
    [ "$3" = 0 ] || { echo "the scripted session did not end with status 0: $out"; exit 1; }
    echo "whole scripted session (headless): peak resident memory $(( $1 / 1024 )).$(( ($1 % 1024) * 10 / 1024 )) MiB (target: under 16 MiB), $2 s wall"
else
    echo "whole scripted session: /usr/bin/time is not installed, peak memory not measured"
fi

if command -v tmux >/dev/null 2>&1; then
    t() { tmux -L "$server" -f /dev/null "$@"; }
    best=""
    runs=""
    for run in 1 2 3 4 5; do
        # A server of its own each run: one just killed may still hold its
        # socket, and a new one by the same name would fail to start.
        server="vyx_bench_$$_$run"
        start=$(date +%s%N)
        t new-session -d -x 80 -y 25 -s bench "cd '$folder' && env TERM=screen VYX_HOST=terminal ./vyx_demo; sleep 60"
        tries=0
        while ! t capture-pane -p -t bench 2>/dev/null | grep -qF "quickRef"; do
            tries=$((tries + 1))
            [ $tries -lt 20000 ] || { t kill-server; echo "the bar never showed"; exit 1; }
        done
        took=$(( ($(date +%s%N) - start) / 1000000 ))
        t kill-server
        runs="$runs $took"
        if [ -z "$best" ] || [ "$took" -lt "$best" ]; then best=$took; fi
    done
    echo "start-up to the first drawn screen (tmux, 5 runs):$runs ms; best $best ms"
else
    echo "start-up: tmux is not installed, not measured"
fi
