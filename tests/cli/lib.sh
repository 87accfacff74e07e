# shellcheck shell=bash
# The start and the checks every command-line test shares. Source it first thing:
#   source "$(dirname "$0")/lib.sh"
# It gives `work`, a scratch folder removed on exit, `failures`, the count of
# failed checks, and the checks below, each of which counts a failure with
# `fail`. A test ends with: exit $((failures > 0))
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# fail MESSAGE...: prints the message and counts a failure.
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect_code CODE DESCRIPTION COMMAND...: runs COMMAND with its output in
# $work/out and $work/err; a failure, with the error output, unless it exits CODE.
expect_code() {
    local want=$1 what=$2
    shift 2
    "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || { fail "$what: exit $got, wanted $want"; cat "$work/err"; }
}

# run DESCRIPTION COMMAND...: expect_code 0.
run() { expect_code 0 "$@"; }

# expect_line FILE PATTERN DESCRIPTION: a failure, with the file (long lines
# cut), unless a line of FILE matches the extended regular expression PATTERN.
expect_line() {
    grep -q -E -- "$2" "$1" || { fail "$3: no line matching '$2' in:"; cut -c1-200 "$1"; }
}

# has PATTERN DESCRIPTION: expect_line on the last run's output.
has() { expect_line "$work/out" "$@"; }

# hasnt PATTERN DESCRIPTION: a failure, with the lines, when one of the last
# run's output matches PATTERN.
hasnt() {
    ! grep -q -E -- "$1" "$work/out" || { fail "$2: a line matches '$1':"; grep -E -- "$1" "$work/out" | cut -c1-200; }
}

# fresh: prints the name of a new empty folder under $work, such as a run's data folder.
fresh() { mktemp -d "$work/data.XXXX"; }
