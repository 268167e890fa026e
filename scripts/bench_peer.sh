#!/usr/bin/env bash
# VYX beside ncurses + panel on the random-windows shuffle: framed 7 x 21
# windows on 80 columns, a random one moved to a random place each step, the
# same srand(1)/rand() sequence in both programs (bench/measure/). Each program
# runs in a pseudo-terminal of its own (TERM=xterm-256color) under callgrind,
# which counts only the loop of moves; the bytes of the loop are counted
# between the markers the programs write around it. One table: instructions
# and bytes per move, for
#   VYX headless (no output), VYX terminal with a frame every move and every
#   100 moves, ncurses refreshing every move (update_panels + doupdate),
#   composing every move and sending every 100, and both every 100;
# the floor (bench/measure/shuffle_floor.cpp: only the copies of the cells
# that change, and a minimal row-diff encoder for the frames) doing each of
# VYX's three; and the ratios of VYX to the ncurses variant doing the same
# work and to the floor; for 5, 20, 80 and 200 windows on 25 and 50 rows.
# BENCH_SIZE gives the windows' size (HEIGHTxWIDTH; the ncurses peer is
# measured at 7x21 only), BENCH_PALETTE the colours of the frames (VYX's
# VYX_PALETTE, the floor's the same looks), BENCH_COLOURS what the terminal
# answers when asked for its 16 colours (none: nothing, as a bare
# pseudo-terminal; adapter: the adapter's own colours; xterm: xterm's
# defaults; the floor then uses the same short codes).
#
#   scripts/bench_peer.sh [build folder]      (default: build)
#   BENCH_MOVES=1000 BENCH_LOCALE=C.UTF-8 BENCH_JOBS=4 BENCH_WINDOWS="5 20 80 200" BENCH_ROWS="25 50"
#   BENCH_SIZE=7x21 BENCH_PALETTE=256 (terminal, 256, direct, mono) BENCH_COLOURS=none (adapter, xterm)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
vyx="$build/bench/measure_shuffle_vyx"
peer="$build/bench/measure_shuffle_ncurses"
floor="$build/bench/measure_shuffle_floor"
for p in "$vyx" "$peer" "$floor"; do
  [ -x "$p" ] || { echo "bench_peer: $p is missing; build it with: cmake --build $build --target $(basename "$p")" >&2; exit 1; }
done
if ! command -v valgrind >/dev/null; then
  echo "bench_peer: valgrind is not installed; instruction counts not measured"
  exit 0
fi

python3 - "$vyx" "$peer" "$floor" <<'PY'
import fcntl, multiprocessing, os, re, select, struct, sys, tempfile, termios

vyx, peer, floor = sys.argv[1], sys.argv[2], sys.argv[3]
MOVES = int(os.environ.get("BENCH_MOVES", "1000"))
LOCALE = os.environ.get("BENCH_LOCALE", "C.UTF-8")
JOBS = int(os.environ.get("BENCH_JOBS", "4"))
WINDOWS = [int(n) for n in os.environ.get("BENCH_WINDOWS", "5 20 80 200").split()]
ROWS = [int(n) for n in os.environ.get("BENCH_ROWS", "25 50").split()]
HEIGHT, WIDTH = (int(n) for n in os.environ.get("BENCH_SIZE", "7x21").split("x"))
PALETTE = os.environ.get("BENCH_PALETTE", "256")
COLOURS = os.environ.get("BENCH_COLOURS", "none")
XTERM = [0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
         0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
ADAPTER = [0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
           0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF]
ANSWER = None
if COLOURS in ("adapter", "xterm"):
    table = ADAPTER if COLOURS == "adapter" else XTERM
    ANSWER = b"".join(b"\033]4;%d;rgb:%02x%02x/%02x%02x/%02x%02x\007" % (
        k, c >> 16, c >> 16, c >> 8 & 255, c >> 8 & 255, c & 255, c & 255)
        for k, c in enumerate(table)) + b"\033[?62;22c"
SIZE = [] if (HEIGHT, WIDTH) == (7, 21) else [str(HEIGHT), str(WIDTH)]

VARIANTS = [  # name, program, arguments after WINDOWS ROWS MOVES
    ("VYX headless", vyx, ["1", "headless"] + SIZE),
    ("VYX term 1", vyx, ["1", "terminal"] + SIZE),
    ("VYX term 100", vyx, ["100", "terminal"] + SIZE),
    ("floor headless", floor, ["1", "headless", str(HEIGHT), str(WIDTH), PALETTE, COLOURS]),
    ("floor term 1", floor, ["1", "terminal", str(HEIGHT), str(WIDTH), PALETTE, COLOURS]),
    ("floor term 100", floor, ["100", "terminal", str(HEIGHT), str(WIDTH), PALETTE, COLOURS]),
]
if not SIZE:
    VARIANTS += [("nc 1", peer, ["1", "1"]),
                 ("nc 1/100", peer, ["1", "100"]),
                 ("nc 100", peer, ["100", "100"])]
# VYX's variant against the floor doing the same, and against the ncurses
# one doing the same work.
RATIOS = [("headless / floor", "VYX headless", "floor headless"),
          ("term 1 / floor", "VYX term 1", "floor term 1"),
          ("term 100 / floor", "VYX term 100", "floor term 100")]
if not SIZE:
    RATIOS += [("term 1 / nc 1", "VYX term 1", "nc 1"),
               ("term 100 / nc 100", "VYX term 100", "nc 100"),
               ("headless / nc 1/100", "VYX headless", "nc 1/100")]
START, END = b"\033]vyx-bench-start\007", b"\033]vyx-bench-end\007"

def run(job):
    name, program, extra, windows, rows = job
    out = tempfile.NamedTemporaryFile(prefix="vyx_peer_", suffix=".cg", delete=False).name
    log = out + ".log"
    args = ["valgrind", "--tool=callgrind", "--collect-atstart=no",
            f"--callgrind-out-file={out}", f"--log-file={log}",
            program, str(windows), str(rows), str(MOVES)] + extra
    pid, fd = os.forkpty()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, 80, 0, 0))
        env = dict(os.environ, TERM="xterm-256color", LC_ALL=LOCALE, VYX_PALETTE=PALETTE)
        env.pop("TMUX", None)
        os.execvpe(args[0], args, env)
    data = bytearray()
    answered = False
    while True:
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            break
        if not chunk:
            break
        data += chunk
        # The terminal's answer to the last of the colour questions.
        if ANSWER and not answered and b"\033]4;15;?\007" in data:
            os.write(fd, ANSWER)
            answered = True
    _, status = os.waitpid(pid, 0)
    os.close(fd)
    instructions = None
    with open(out) as f:
        for line in f:
            m = re.match(r"(summary|totals):\s+(\d+)", line)
            if m:
                instructions = int(m.group(2))
    os.unlink(out)
    os.unlink(log)
    a, b = data.find(START), data.find(END)
    loop_bytes = b - a - len(START) if a >= 0 and b > a else 0
    if os.waitstatus_to_exitcode(status) != 0 or instructions is None:
        return job, None, None
    return job, instructions / MOVES, loop_bytes / MOVES

jobs = [(n, p, e, w, r) for r in ROWS for w in WINDOWS for (n, p, e) in VARIANTS]
with multiprocessing.Pool(JOBS) as pool:
    results = pool.map(run, jobs)
table = {}
for (name, _, _, w, r), ins, byt in results:
    table[(w, r, name)] = (ins, byt)

def fmt(v, digits=0):
    if v is None:
        return "failed"
    return f"{v:,.{digits}f}"

names = [v[0] for v in VARIANTS]
head = f"{'windows, screen':<17}{'per move':<14}" + "".join(f"{n:>16}" for n in names) + "".join(f"{r[0]:>21}" for r in RATIOS)
print(f"The random-windows shuffle of {HEIGHT} x {WIDTH} windows, {MOVES} moves, {LOCALE}, TERM=xterm-256color, "
      f"palette {PALETTE}, terminal colours {COLOURS}; instructions by callgrind (the loop of moves only)")
print(head)
print("-" * len(head))
for r in ROWS:
    for w in WINDOWS:
        for what, index, digits in (("instructions", 0, 0), ("bytes", 1, 1)):
            cells = [table[(w, r, n)][index] for n in names]
            line = f"{(str(w) + ' on 80x' + str(r)) if index == 0 else '':<17}{what:<14}"
            line += "".join(f"{fmt(c, digits):>16}" for c in cells)
            for _, mine, theirs in RATIOS:
                a, b = table[(w, r, mine)][index], table[(w, r, theirs)][index]
                line += f"{(f'{a / b:.2f}' if a is not None and b else '-'):>21}"
            print(line)
PY
