#!/bin/sh
# vyx_demo in a terminal smaller than its tall screens: a tmux pane of 80
# columns and the given rows, the demonstrations that switch to 43 or 50 rows
# walked to their end through the view, by keys and SGR mouse reports as a
# terminal sends them: the three mouse demonstrations (the confined mouse,
# which ends only on a right click, which button, dragging a window), the
# random windows, the advertisement, scrolling, the function-key bar on the
# 25th row, Help and the directory, Quit.
#
#   terminal_view_session.sh <folder holding vyx_demo> <rows> <adapter>
# Exit status: 0 passed, 77 skipped (no tmux), 1 failed.

set -u
folder=${1:?usage: terminal_view_session.sh <folder> <rows> <adapter>}
rows=${2:?rows}
adapter=${3:?adapter}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
[ -x "$folder/vyx_demo" ] || { echo "no vyx_demo in $folder"; exit 1; }

server="vyx_demo_view_test_$$"
where="at 80 x $rows on $adapter"
. "$(dirname "$0")/tmux_pane.sh"

cd "$folder" || exit 1
t new-session -d -x 80 -y "$rows" -s demo \
    "env TERM=tmux-256color VYX_HOST=terminal VYX_ADAPTER=$adapter ./vyx_demo; echo \"EXIT=\$?\"; sleep 600" ||
    fail "tmux could not start"

screen | grep -qF "needs a terminal" && fail "the size notice instead of the screen"
wait_for "Press any key to continue"
key Space
wait_for "Press any key to begin"
key Space
wait_for -n "Press any key"
wait_for "quickRef"

# The function-key bar, written on the 25th row: the view goes to it.
key b
wait_for "F1-help   F2-edit"
key x
wait_for -n "F1-help   F2-edit"

key h
wait_for "Friendly Help"
wait_for "t ---- Top menu demo"
key Escape
wait_for -n "Friendly Help"

# Files -> Directory: the listing's window, its last line reached.
key f
wait_for " Directory"
key d
wait_for "nifty! any key to return"
# The listing's window is as tall as the screen, its title on the bottom
# border. In 24 rows the view shows a new top window from its top; whether
# it has also followed the border's title down depends on how the frames
# fell while the window was drawn (in one frame with the new window, the
# window comes first). Shift-Down brings the border into view either way,
# and Shift-Up and Shift-Down move the view by hand, kept on the screen.
if [ "$rows" -lt 25 ]; then
    key S-Down
    wait_for "CURRENT DIRECTORY"
    key S-Up
    wait_for -n "CURRENT DIRECTORY"
    key S-Down
fi
wait_for "CURRENT DIRECTORY"
key Space
wait_for -n "CURRENT DIRECTORY"
key Escape
wait_for -n " Directory"

# The mouse demonstrations in 43 or 50 rows.
key d
wait_for "Ratting Around"
key a
wait_for "A Confined Mouse!"
wait_for "Cursor Position: Row = 12 Col = 40"
# The view shows the confined window (its title on screen row 6): a left
# click three rows below the title moves the text cursor to screen row 9,
# whatever row of the terminal shows it.
line=$(screen | grep -n "A Confined Mouse!" | head -1 | cut -d: -f1)
[ -n "$line" ] || fail "the window's title is not in view"
click 0 30 $((line + 3))
wait_for "Cursor Position: Row =  9 Col = 30"
wait_for "the RIGHT button"
click 2 30 $((line + 3))
wait_for -n "A Confined Mouse!"
wait_for "Which Mouse Button?"
line=$(screen | grep -n "Which Mouse Button?" | head -1 | cut -d: -f1)
click 0 40 $((line + 2))
wait_for "You Pressed the Left Button"
key x
wait_for "Moving Windows"
click 0 40 "$((rows - 6))"
wait_for "Move 1"
click 2 10 2
wait_for -n "Moving Windows"
wait_for "Ratting Around"

# Twenty random windows in 43 or 50 rows; a key ends them.
key d
wait_for "Window 0"
sleep 1
key x
wait_for -n "Window 0"
wait_for "Ratting Around"

# The advertisement (Esc ends it) and scrolling (a key ends it).
key b
wait_for "Welcome to C"
key Escape
wait_for -n "Welcome to C"
key e
wait_for "Window Scrolling"
key x
wait_for -n "Window Scrolling"

key q
wait_for -n "Ratting Around"
key q
wait_for "Thank you for watching"
key Space
wait_for "EXIT=0"
screen | grep -qx -- "---bye---" || fail "no farewell line"
echo "passed at 80 x $rows on $adapter"
exit 0
