#!/usr/bin/env bash
# The level tools' command lines, as a developer meets them: every tool has
# --help; a bad value prints its one line and points to --help; an unknown
# argument is named and followed by the usage; all exit 2 on a bad line.
# Arguments: the check_levels, draw_levels, solve_levels and soak_levels programs.
# shellcheck source=tests/cli/lib.sh
source "$(dirname "$0")/lib.sh"

for tool in "$@"; do
    name=$(basename "$tool")
    run "$name --help" "$tool" --help
    expect_line "$work/out" "^usage: $name " "$name --help"
    [ -s "$work/err" ] && fail "$name --help wrote to stderr: $(cat "$work/err")"
    run "$name -h" "$tool" -h
    expect_line "$work/out" "^  -h, --help " "$name -h lists itself"

    expect_code 2 "$name with an unknown argument" "$tool" --frobnicate=1
    expect_line "$work/err" "^$name: unknown argument \"--frobnicate=1\"" "$name names the unknown argument"
    expect_line "$work/err" "^usage: $name " "$name shows the usage after an unknown argument"

    expect_code 2 "$name --help=x" "$tool" --help=x
    expect_line "$work/err" "^$name: --help takes no value \(see --help\)$" "$name --help=x"
done

# bad_value TOOL LINE ARGUMENTS...: exit 2 and exactly LINE on stderr.
bad_value() {
    local tool=$1 line=$2
    shift 2
    expect_code 2 "$(basename "$tool") $*" "$tool" "$@"
    [ "$(cat "$work/err")" = "$line" ] || fail "$(basename "$tool") $*: stderr is not '$line' alone but: $(cat "$work/err")"
}
check_levels=$1 draw_levels=$2 solve_levels=$3 soak_levels=$4
bad_value "$check_levels" 'check_levels: --assets needs a folder (see --help)' --assets
bad_value "$check_levels" 'check_levels: --assets needs a folder (see --help)' --assets=
bad_value "$draw_levels" 'draw_levels: --width: "50" is not a width from 200 to 8000 pixels (see --help)' --width 50
bad_value "$draw_levels" 'draw_levels: --width: "wide" is not a width from 200 to 8000 pixels (see --help)' --width=wide
bad_value "$draw_levels" 'draw_levels: --table needs a file (see --help)' --no-pictures --table
bad_value "$draw_levels" 'draw_levels: --no-pictures takes no value (see --help)' --no-pictures=yes
bad_value "$solve_levels" 'solve_levels: --jobs: "0" is not a count from 1 to 10000 (see --help)' --jobs 0 Level000
bad_value "$solve_levels" 'solve_levels: --replays: "none" is not a count from 1 to 10000 (see --help)' --replays none
bad_value "$solve_levels" 'solve_levels: --replay: "x" is not a time in seconds (see --help)' --replay Level001 1,x
bad_value "$soak_levels" 'soak_levels: --runs: "0" is not a number of runs from 1 to 1000000 (see --help)' --runs 0
bad_value "$soak_levels" 'soak_levels: --log needs a file (see --help)' --runs 3 --log

[ "$failures" -eq 0 ] && echo "level tools: all command-line checks passed"
exit $((failures > 0))
