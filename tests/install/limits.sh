# Sourced by the install-tree checks: running the programs they build under
# the project's address-space limit (4 GB, as run_with_keys), so that a
# program that runs away fails its check rather than the machine.

# limited COMMAND...: the command under the limit, in a subshell.
limited() {
  (ulimit -v 4000000 && "$@")
}

# gtest_passes LABEL PROGRAM: runs a GoogleTest program under the limit
# with its output in $work/out; says how many tests passed, or shows the
# output and gives 1.
gtest_passes() {
  if limited "$2" >"$work/out" 2>&1; then
    echo "  $1: $(grep -c '^\[       OK' "$work/out") tests passed"
  else
    cat "$work/out" >&2
    return 1
  fi
}
