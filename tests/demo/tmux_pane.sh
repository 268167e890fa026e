# Sourced by the demo's terminal sessions: a tmux server of the session's own
# (named by $server) with the program in the pane "demo", and the steps the
# sessions take on it. $where, if set, says in a failure which terminal it was.

t() { tmux -L "$server" -f /dev/null "$@"; }
cleanup() { t kill-server >/dev/null 2>&1; }
trap cleanup EXIT INT TERM

screen() { t capture-pane -p -t demo; }
fail() {
    echo "FAILED${where:+ $where}: $*"
    echo "---- the pane ----"
    screen
    exit 1
}
# Waits until the pane shows (or, with -n, no longer shows) the text.
wait_for() {
    absent=0
    if [ "$1" = "-n" ]; then absent=1; shift; fi
    i=0
    while [ $i -lt 100 ]; do
        if screen | grep -qF -- "$1"; then
            [ $absent -eq 0 ] && return 0
        else
            [ $absent -eq 1 ] && return 0
        fi
        sleep 0.1
        i=$((i + 1))
    done
    if [ $absent -eq 0 ]; then fail "waited for \"$1\""; else fail "waited for \"$1\" to go"; fi
}
key() { t send-keys -t demo "$@"; }
# A press and release of a button (0 left, 2 right) at a 1-based terminal
# column and row, as SGR mouse reports.
click() {
    t send-keys -t demo -l "$(printf '\033[<%d;%d;%dM' "$1" "$2" "$3")"
    sleep 0.1
    t send-keys -t demo -l "$(printf '\033[<%d;%d;%dm' "$1" "$2" "$3")"
}
