#!/usr/bin/env bash
# The level solver, run as a developer would: it solves two small levels,
# keeps the entries of levels it was not asked about, replays a run, and
# refuses bad arguments and a broken solutions file without overwriting it.
set -u
solver=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

out=$work/solutions.json
echo '{"Level099": {"taps": [1.0], "milliseconds": 1}}' >"$out"
"$solver" --jobs 2 --out "$out" Level000 Level001 >"$work/solved" 2>&1 || { fail "solving Level000 and Level001 failed"; cat "$work/solved"; }
grep -q -E '^Level000: best [0-9]+ ms .* 3 stars, 0 taps' "$work/solved" || { fail "Level000 not cleared untapped"; cat "$work/solved"; }
grep -q -E '^Level001: best [0-9]+ ms .* 3 stars, [1-9][0-9]* taps' "$work/solved" || { fail "Level001 not solved with taps"; cat "$work/solved"; }
grep -q '"Level099"' "$out" || fail "the entry of a level not asked about was lost"
grep -q '"Level001"' "$out" || fail "no entry for Level001: $(cat "$out")"

# The best taps, replayed, clear the level.
taps=$(sed -n 's/^Level001: best .* taps \[\([0-9.,]*\)\].*/\1/p' "$work/solved")
"$solver" --replay Level001 "$taps" >"$work/log" 2>&1 || fail "replaying Level001 $taps did not clear"
grep -q 'LevelClear' "$work/log" || fail "replay printed no clear: $(cat "$work/log")"

# A short search keeps the better run that the solutions file already holds.
solutions=$(dirname "$0")/../data/level_solutions.json
cp "$solutions" "$work/known.json"
known=$(grep -A20 '"Level002"' "$work/known.json" | sed -n 's/^ *"milliseconds": \([0-9]*\),*$/\1/p' | head -1)
"$solver" --budget 1 --out "$work/known.json" Level002 >"$work/log" 2>&1
grep -q "^Level002: best $known ms" "$work/log" || fail "a short search lost the known $known ms run of Level002: $(cat "$work/log")"

# Bad input: named, and nothing is overwritten.
"$solver" Level1 >"$work/log" 2>&1 && fail "a bad level name was accepted"
grep -q 'unknown argument "Level1"' "$work/log" || fail "bad level name not named: $(cat "$work/log")"
"$solver" --jobs 0 Level000 >"$work/log" 2>&1 && fail "--jobs 0 was accepted"
echo '{ broken' >"$work/broken.json"
"$solver" --out "$work/broken.json" Level000 >"$work/log" 2>&1 && fail "a broken solutions file was accepted"
grep -q 'not overwritten' "$work/log" || fail "broken solutions file not reported: $(cat "$work/log")"
[ "$(cat "$work/broken.json")" = '{ broken' ] || fail "the broken solutions file was overwritten"

[ "$failures" -eq 0 ] && echo "solver: all checks passed"
exit "$((failures > 0))"
