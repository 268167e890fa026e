"""Measuring programs through a pseudo-terminal, from the bytes they write.

Shared by scripts/bench_demo.sh and scripts/bench_terminal.sh. A program runs
in a pseudo-terminal of its own (no terminal multiplexer in between), and
every figure is taken from what it writes there and when: a key is written
to the terminal at one moment and the first byte that comes back after it
ends the wait; a screen is complete when its frame has arrived.
"""
import fcntl
import os
import select
import struct
import termios
import time

ENV = {"TERM": "xterm-256color", "LC_ALL": "C.UTF-8"}
# Bytes of one frame that arrive this close to each other belong together
# (a frame of one write() reaches the reader in pieces of a few KiB).
SAME_FRAME = 0.002


def spawn(argv, rows=25, cols=80, cwd=None, env=None):
    """Starts argv in a pseudo-terminal of rows x cols; (pid, fd, start time)."""
    full_env = dict(os.environ, **ENV)
    full_env.pop("TMUX", None)
    if env:
        full_env.update(env)
    start = time.monotonic()
    pid, fd = os.forkpty()
    if pid == 0:
        try:
            fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", rows, cols, 0, 0))
            if cwd:
                os.chdir(cwd)
            os.execve(argv[0], argv, full_env)
        finally:
            os._exit(127)
    return pid, fd, start


def read_chunk(fd, timeout):
    """The next bytes and their arrival time, or (b"", None) after timeout."""
    ready, _, _ = select.select([fd], [], [], timeout)
    if not ready:
        return b"", None
    try:
        data = os.read(fd, 65536)
    except OSError:
        return b"", None
    return data, time.monotonic()


def drain(fd, quiet=0.3, limit=10.0):
    """Bytes until the program has written nothing for `quiet` seconds."""
    total = bytearray()
    end = time.monotonic() + limit
    while time.monotonic() < end:
        data, _ = read_chunk(fd, quiet)
        if not data:
            break
        total += data
    return bytes(total)


# A terminal's answers to the questions a program asks at start: its 16
# colours (OSC 4, asked colour by colour; xterm's own), the keyboard
# protocol's flags (CSI ? u) and the device attributes (CSI c), as a terminal
# with the keyboard protocol gives them, in the order they are asked.
XTERM_COLOURS = [0x000000, 0xCD0000, 0x00CD00, 0xCDCD00, 0x0000EE, 0xCD00CD, 0x00CDCD, 0xE5E5E5,
                 0x7F7F7F, 0xFF0000, 0x00FF00, 0xFFFF00, 0x5C5CFF, 0xFF00FF, 0x00FFFF, 0xFFFFFF]
OSC4_ASKED = b"\033]4;15;?\007"  # the last of the sixteen
ANSWERS = {
    OSC4_ASKED: b"".join(b"\033]4;%d;rgb:%02x%02x/%02x%02x/%02x%02x\007" % (
        k, c >> 16, c >> 16, c >> 8 & 255, c >> 8 & 255, c & 255, c & 255)
        for k, c in enumerate(XTERM_COLOURS)),
    b"\033[?u": b"\033[?0u",
    b"\033[c": b"\033[?62;22c",
}
QUESTION_NAMES = {OSC4_ASKED: "OSC 4 (its colours)", b"\033[?u": "CSI ? u", b"\033[c": "CSI c"}


def until_frame_with(fd, text, limit=10.0, answer=False, asked=None, same_frame=SAME_FRAME):
    """Reads until a frame holding `text` has fully arrived; the arrival
    time of its last byte, or None. With `answer`, the questions the program
    asks are answered as a terminal answers them, the moment they arrive;
    `asked`, a set, receives the questions seen. Bytes that follow within
    `same_frame` seconds are taken as the rest of the same frame."""
    seen = bytearray()
    answered = set()
    end = time.monotonic() + limit
    while time.monotonic() < end:
        data, at = read_chunk(fd, end - time.monotonic())
        if not data:
            return None
        seen += data
        for question, reply in ANSWERS.items():
            if question in seen and question not in answered:
                answered.add(question)
                if asked is not None:
                    asked.add(question)
                if answer:
                    os.write(fd, reply)
        if text in seen:
            while True:  # the rest of the same frame
                more, later = read_chunk(fd, same_frame)
                if not more:
                    return at
                at = later
    return None


def key_to_first_byte(fd, key, limit=5.0):
    """Seconds from writing `key` to the first byte the program answers with."""
    drain(fd, quiet=0.2)
    sent = time.monotonic()
    os.write(fd, key)
    data, at = read_chunk(fd, limit)
    return at - sent if data else None


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def idle_cpu_percent(pid, fd, seconds):
    """Share of one core the program uses over `seconds` while nothing is sent."""
    drain(fd, quiet=0.3)
    cpu, start = cpu_seconds(pid), time.monotonic()
    drain(fd, quiet=seconds, limit=seconds)
    return 100 * (cpu_seconds(pid) - cpu) / (time.monotonic() - start)


def finish(pid, fd, keys=b"", wait=2.0):
    """Sends the keys that end the program, then makes sure it has ended."""
    if keys:
        try:
            os.write(fd, keys)
        except OSError:
            pass
    end = time.monotonic() + wait
    while time.monotonic() < end:
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
        drain(fd, quiet=0.05, limit=0.1)
    else:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    os.close(fd)


def summary(values, unit="ms", scale=1000.0, digits=1):
    """"median M (min A, max B; N runs)" of the values that were measured."""
    got = sorted(v * scale for v in values if v is not None)
    if not got:
        return "not measured"
    missing = len(values) - len(got)
    note = f", {missing} missing" if missing else ""
    half = len(got) // 2
    median = got[half] if len(got) % 2 else (got[half - 1] + got[half]) / 2
    return (f"median {median:.{digits}f} {unit} (min {got[0]:.{digits}f}, "
            f"max {got[-1]:.{digits}f}; {len(got)} runs{note})")
