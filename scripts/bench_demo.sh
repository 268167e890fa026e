#!/bin/sh
# vyx_demo's footprint and start-up:
#  - peak resident memory over a whole scripted session (every command of
#    the bar, every demonstration but the mouse ones, which need a real
#    pointer), run headless with the keys in a redirected standard input;
#  - start-up time in a pseudo-terminal: from exec to the last byte of the
#    first frame that shows the command bar, median, minimum and maximum over
#    several runs (BENCH_RUNS, default 9), beside an ncurses program drawing a
#    bar of its own; once in a terminal that answers the questions a program
#    asks at start (the keyboard protocol, the device attributes) the moment
#    they arrive, and once in one that answers nothing (a bare
#    pseudo-terminal, a serial line).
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

# Start-up, from the bytes the program writes to a pseudo-terminal of its
# own: exec to the last byte of the first frame that shows the command bar,
# beside an ncurses program drawing its own bar (bench/measure/bar_ncurses.cpp).
peer="$build/bench/measure_bar_ncurses"
python3 - "$folder" "$peer" "$(cd "$(dirname "$0")" && pwd)" <<'PY'
import os, sys
folder, peer, scripts = sys.argv[1], sys.argv[2], sys.argv[3]
sys.path.insert(0, scripts)
import bench_pty as b

RUNS = int(os.environ.get("BENCH_RUNS", "9"))

def startup(argv, cwd, quit_keys, answer):
    times, asked = [], set()
    for _ in range(RUNS):
        pid, fd, start = b.spawn(argv, cwd=cwd)
        at = b.until_frame_with(fd, b"quickRef", answer=answer, asked=asked)
        times.append(at - start if at is not None else None)
        b.finish(pid, fd, quit_keys)
    return times, asked

def questions(asked, answer):
    if not asked:
        return "asked the terminal nothing"
    names = " and ".join(q.decode("ascii").replace("\033", "ESC ") for q in sorted(asked))
    return f"asked {names}: {'answered' if answer else 'not answered'}"

print("start-up to the first full screen (exec to the last byte of the frame that shows the bar, 80 x 25 pseudo-terminal):")
for answer, label in ((True, "a terminal that answers"), (False, "a terminal that answers nothing")):
    print(f" in {label}:")
    times, asked = startup([os.path.join(folder, "vyx_demo")], folder, b"q ", answer)
    print(f"  vyx_demo:       {b.summary(times)}; {questions(asked, answer)}")
    if os.access(peer, os.X_OK):
        times, asked = startup([peer], None, b"q", answer)
        print(f"  ncurses peer:   {b.summary(times)}; {questions(asked, answer)}")
    else:
        print(f"  ncurses peer:   {peer} is not built")
PY
