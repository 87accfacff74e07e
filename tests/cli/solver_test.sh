#!/usr/bin/env bash
# The level solver, run as a developer would: it solves two small levels with
# their robust runs and tolerance figures, keeps the entries of levels it was
# not asked about, replays a run, and refuses bad arguments and a broken
# solutions file without overwriting it.
source "$(dirname "$0")/lib.sh"
solver=$1

out=$work/solutions.json
echo '{"Level099": {"taps": [1.0], "milliseconds": 1}}' >"$out"
"$solver" --jobs 2 --replays 20 --out "$out" Level000 Level001 >"$work/solved" 2>&1 || { fail "solving Level000 and Level001 failed"; cat "$work/solved"; }
grep -q -E '^Level000: best [0-9]+ ms .* 3 stars, 0 taps' "$work/solved" || { fail "Level000 not cleared untapped"; cat "$work/solved"; }
grep -q -E '^Level001: best [0-9]+ ms .* 3 stars, [1-9][0-9]* taps' "$work/solved" || { fail "Level001 not solved with taps"; cat "$work/solved"; }
grep -q -E '^Level001: taps off by up to 100 ms, 20 replays: fastest [0-9]+%, fewest taps [0-9]+%, robust [0-9]+% with 2 taps' "$work/solved" ||
    { fail "no tolerance figures for Level001"; cat "$work/solved"; }
python3 -c "
import json, sys
entry = json.load(open(sys.argv[1]))['Level001']
robust = entry['robustRun']
assert 0 <= robust['tolerance'] <= 1 and len(robust['taps']) >= 2, robust
assert robust['tolerance'] >= entry['tolerance']['taps'], entry
" "$out" || fail "Level001's robust run is missing or forgives less than its fastest run: $(cat "$out")"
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
"$solver" --budget 1 --replays 5 --out "$work/known.json" Level002 >"$work/log" 2>&1
grep -q "^Level002: best $known ms" "$work/log" || fail "a short search lost the known $known ms run of Level002: $(cat "$work/log")"

"$solver" --help >"$work/log" 2>&1 || fail "--help failed"
grep -q '^usage: solve_levels' "$work/log" || fail "--help printed no usage: $(cat "$work/log")"

# Bad input: named, and nothing is overwritten.
"$solver" Level1 >"$work/log" 2>&1 && fail "a bad level name was accepted"
grep -q 'unknown argument "Level1"' "$work/log" || fail "bad level name not named: $(cat "$work/log")"
"$solver" --jobs 0 Level000 >"$work/log" 2>&1 && fail "--jobs 0 was accepted"
"$solver" --replays none Level000 >"$work/log" 2>&1 && fail "--replays none was accepted"
echo '{ broken' >"$work/broken.json"
"$solver" --out "$work/broken.json" Level000 >"$work/log" 2>&1 && fail "a broken solutions file was accepted"
grep -q 'not overwritten' "$work/log" || fail "broken solutions file not reported: $(cat "$work/log")"
[ "$(cat "$work/broken.json")" = '{ broken' ] || fail "the broken solutions file was overwritten"

[ "$failures" -eq 0 ] && echo "solver: all checks passed"
exit "$((failures > 0))"
