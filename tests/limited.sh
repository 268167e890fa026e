#!/bin/sh
# Runs a test program under a memory limit that its children (the programs
# it starts: vyx_demo, the examples, the tools, a tmux server and what runs
# in its panes) inherit, so that a runaway fails its test instead of taking
# the machine. An address-space limit in a normal build; a sanitizer build
# reserves far more address space than it uses, so there the sanitizer's own
# resident-memory limit stands in.
#
#   limited.sh normal|sanitized PROGRAM [ARGUMENTS...]
kind=$1
shift
# Four GiB: far above what any test or program of the project uses (well
# under 200 MB), far below what the machine has.
limit_kib=4194304
if [ "$kind" = sanitized ]; then
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}hard_rss_limit_mb=4096"
    export ASAN_OPTIONS
else
    ulimit -v "$limit_kib" || exit 1
fi
exec "$@"
