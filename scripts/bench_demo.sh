#!/bin/sh
# vyx_demo's footprint and start-up:
#  - peak resident memory over a whole scripted session (every command of
#    the bar, every demonstration but the mouse ones, which need a real
#    pointer), run headless with the keys in a redirected standard input;
#  - start-up time in a pseudo-terminal: from exec to the last byte of the
#    first frame that shows the command bar, median, minimum and maximum over
#    several runs (BENCH_RUNS, default 9), beside an ncurses program drawing a
#    bar of its own, the two run in turn and their ratio taken pair by pair
#    (so that the machine's load weighs on both alike); once in a terminal
#    that answers the questions a program asks at start (the keyboard
#    protocol, the device attributes) the moment they arrive, and once in one
#    that answers nothing (a bare pseudo-terminal, a serial line).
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
import os, signal, sys
folder, peer, scripts = sys.argv[1], sys.argv[2], sys.argv[3]
sys.path.insert(0, scripts)
import bench_pty as b

RUNS = int(os.environ.get("BENCH_RUNS", "9"))

# Both programs write the frame that shows the bar in one write(), which
# reaches the reader in pieces microseconds apart. The demo draws its next
# frame (the introduction's window opening) about 2.6 ms later; with the
# usual 2 ms allowance a reader a little late under load would take that
# frame, and the time until it, as part of the first.
FRAME_PIECES = 0.0005

def startup_once(argv, cwd, quit_keys, answer, asked):
    pid, fd, start = b.spawn(argv, cwd=cwd)
    at = b.until_frame_with(fd, b"quickRef", answer=answer, asked=asked, same_frame=FRAME_PIECES)
    if quit_keys is None:
        # Keys typed before a page waits are dropped: the program is asked
        # to end in order instead.
        os.kill(pid, signal.SIGTERM)
    b.finish(pid, fd, quit_keys or b"")
    return at - start if at is not None else None

def questions(asked, answer):
    if not asked:
        return "asked the terminal nothing"
    names = ", ".join(b.QUESTION_NAMES[q] for q in b.ANSWERS if q in asked)
    return f"asked {names}: {'answered' if answer else 'not answered'}"

def median(values):
    got = sorted(values)
    half = len(got) // 2
    return got[half] if len(got) % 2 else (got[half - 1] + got[half]) / 2

# The two programs in turn, run by run (one first, then the other), so that
# the machine's load weighs on both alike; the ratio is taken pair by pair.
print("start-up to the first full screen (exec to the last byte of the frame that shows the bar, 80 x 25 pseudo-terminal;")
print(f" the two programs in turn, {RUNS} pairs; load average {os.getloadavg()[0]:.1f} at the start):")
demo = ([os.path.join(folder, "vyx_demo")], folder, None)
have_peer = os.access(peer, os.X_OK)
for answer, label in ((True, "a terminal that answers"), (False, "a terminal that answers nothing")):
    print(f" in {label}:")
    times = {"demo": [], "peer": []}
    asked = {"demo": set(), "peer": set()}
    for run in range(RUNS):
        order = ("demo", "peer") if run % 2 == 0 else ("peer", "demo")
        for who in order:
            if who == "peer" and not have_peer:
                continue
            argv, cwd, keys = demo if who == "demo" else ([peer], None, b"q")
            times[who].append(startup_once(argv, cwd, keys, answer, asked[who]))
    print(f"  vyx_demo:       {b.summary(times['demo'])}; {questions(asked['demo'], answer)}")
    if not have_peer:
        print(f"  ncurses peer:   {peer} is not built")
        continue
    print(f"  ncurses peer:   {b.summary(times['peer'])}; {questions(asked['peer'], answer)}")
    ratios = [d / p for d, p in zip(times["demo"], times["peer"]) if d is not None and p is not None]
    if ratios:
        print(f"  vyx_demo / ncurses peer, pair by pair: median {median(ratios):.2f} "
              f"(min {min(ratios):.2f}, max {max(ratios):.2f})")
PY
