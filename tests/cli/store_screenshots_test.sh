#!/usr/bin/env bash
# The store screenshots as a real process, at one small size: a fresh data
# folder gives 0.png to 7.png per language, each a 24-bit RGB PNG of the size;
# a level that cannot be cleared stops the run with exit 1, one line naming
# the job, the step and the reason, and the shots taken before it kept; flags
# that would drive the app as well are refused; and without the flag nothing
# is written.
# shellcheck source=tests/cli/lib.sh
source "$(dirname "$0")/lib.sh"
corsavo=$(realpath "$1")
[ -x "$corsavo" ] || { echo "FAIL: no program $1"; exit 1; }
assets=$2

tree="screenshots/v0.1.0/invalid.publisher.corsavo"
# The PNG header's width, height, bit depth and colour type, as "W H D T".
header() {
    od -An -tu1 -j16 -N10 "$1" |
        awk '{ printf "%d %d %d %d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8, $9, $10 }'
}

# A whole run, from a fresh data folder made for it.
(cd "$work" && "$corsavo" --headless --store-screenshots shots --size 320x240) >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || { fail "store screenshots: exit $code"; cat "$work/err"; }
grep -q '^store screenshots: 2 jobs done in shots$' "$work/out" || { fail "no closing line"; cat "$work/out"; }
shots=$(find "$work/shots" -type f | wc -l)
[ "$shots" -eq 16 ] || fail "$shots files instead of 16"
for language in en es; do
    for n in 0 1 2 3 4 5 6 7; do
        file="$work/shots/$tree/$language/320x240/$n.png"
        [ "$(header "$file")" = "320 240 8 2" ] || fail "$file: not a 320x240 RGB PNG ($(header "$file"))"
    done
    distinct=$(md5sum "$work/shots/$tree/$language/320x240/"*.png | awk '{print $1}' | sort -u | wc -l)
    [ "$distinct" -eq 8 ] || fail "$language: only $distinct different shots"
done
for n in 3 6 7; do  # the win, failure and tutorial overlays have words on them
    cmp -s "$work/shots/$tree/en/320x240/$n.png" "$work/shots/$tree/es/320x240/$n.png" && fail "shot $n is the same in en and es"
done
[ -z "$(find "$work" -maxdepth 1 -name 'corsavo.log' -o -maxdepth 1 -name 'prefs.db')" ] || fail "data written beside the shots"

# A copy of the game in which level 2 cannot be cleared: its boats crawl. The
# run uses a player's data folder, whose Spanish and sound off come back.
cp -r "$assets" "$work/assets"
sed -i 's/"speed": [0-9.]*/"speed": 0.3/' "$work/assets/scenes/Level002.json"
"$corsavo" --headless --assets "$work/assets" --store-screenshots "$work/broken" --size 320x240 \
    --data-dir "$work/player" --pref settings/language=es --pref settings/sound=no >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 1 ] || fail "unclearable level: exit $code instead of 1"
[ "$(wc -l <"$work/err")" -eq 1 ] || { fail "not one line on stderr:"; cat "$work/err"; }
grep -q -E '^store screenshots: en 320x240: step [0-9]+: .*win overlay' "$work/err" ||
    { fail "the line does not name the job, the step and the win overlay:"; cat "$work/err"; }
for n in 0 1 2; do
    [ -f "$work/broken/$tree/en/320x240/$n.png" ] || fail "shot $n before the failure is gone"
done
[ ! -e "$work/broken/$tree/es" ] || fail "the next job ran after a failure"
"$corsavo" --data-dir "$work/player" --prefs >"$work/out"
grep -q '^settings/language = "es" (string)$' "$work/out" || { fail "the language was not put back:"; cat "$work/out"; }
grep -q '^settings/sound = "no" (string)$' "$work/out" || { fail "the sound setting was not put back:"; cat "$work/out"; }

# Flags that drive the app themselves do not mix with it.
"$corsavo" --headless --store-screenshots "$work/x" --frames 5 >/dev/null 2>"$work/err"
[ $? -eq 2 ] || fail "--frames with --store-screenshots was not refused"
grep -q 'runs the app by itself' "$work/err" || { fail "no reason given:"; cat "$work/err"; }

# Without the flag the simulator writes nothing.
mkdir "$work/plain"
(cd "$work/plain" && "$corsavo" --headless --frames 120 --data-dir "$work/plain-data") >/dev/null 2>&1 ||
    fail "a plain run failed"
[ ! -e "$work/plain/screenshots" ] && [ ! -e "$work/plain-data/screenshots" ] || fail "a plain run wrote screenshots"

[ "$failures" -eq 0 ] && echo "store screenshots: all passed"
exit $((failures > 0))
