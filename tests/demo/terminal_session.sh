#!/bin/sh
# vyx_demo in a real terminal: a tmux server of its own runs the program in
# an 80x25 pane; keys and SGR mouse reports go in as a terminal sends them,
# the pane is read back. Through the introduction, into Files -> Directory
# and back, the Demos popup opened and closed by mouse, and Quit; the shell
# then shows the farewell and the exit status.
#
#   terminal_session.sh <folder holding vyx_demo>
# Exit status: 0 passed, 77 skipped (no tmux), 1 failed.

set -u
folder=${1:?usage: terminal_session.sh <folder holding vyx_demo>}
command -v tmux >/dev/null 2>&1 || { echo "tmux is not installed: skipped"; exit 77; }
[ -x "$folder/vyx_demo" ] || { echo "no vyx_demo in $folder"; exit 1; }

server="vyx_demo_test_$$"
. "$(dirname "$0")/tmux_pane.sh"

cd "$folder" || exit 1
t new-session -d -x 80 -y 25 -s demo \
    "env TERM=screen VYX_HOST=terminal ./vyx_demo; echo \"EXIT=\$?\"; sleep 600" ||
    fail "tmux could not start"

wait_for "Press any key to continue"
key Space
wait_for "Press any key to begin"
key Space
wait_for -n "Press any key"
wait_for "quickRef"

# Files -> Directory: the listing caught in its window, then back.
key f
wait_for " Directory"
key d
wait_for "nifty! any key to return"
screen | grep -qF "CURRENT DIRECTORY" || fail "the listing's window has no title"
screen | grep -qF "vyx_qref" || fail "the listing does not show the folder's files"
key Space
wait_for -n "nifty! any key to return"
key q
wait_for -n " sHell"

# The Demos popup by mouse: a click on its label, a click on Quit in it.
click 0 16 2
wait_for "Ratting Around"
click 0 20 9
wait_for -n "Ratting Around"

key q
wait_for "Thank you for watching"
key Space
wait_for "EXIT=0"
screen | grep -qx -- "---bye---" || fail "no farewell line"
echo "passed"
exit 0
