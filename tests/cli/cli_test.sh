#!/usr/bin/env bash
# The corsavo command line, run as a player or developer would: counters across
# runs, the preference listing, a damaged store, a broken scene, bad flags.
source "$(dirname "$0")/lib.sh"
corsavo=$1


data=$work/data
version=$("$corsavo" --headless --frames 1 --data-dir "$data" >/dev/null 2>&1; "$corsavo" --prefs --data-dir "$data" | sed -n 's/^misc\/version = "\(.*\)" (string)$/\1/p')
[ -n "$version" ] || fail "no misc/version after a run"
# --version names the version the app runs as (the About screen's).
[ "$("$corsavo" --version)" = "corsavo $version" ] || fail "--version is not \"corsavo $version\""
rm -rf "$data"

# First and second start.
expect_code 0 "first run" "$corsavo" --headless --frames 120 --data-dir "$data"
expect_code 0 "--prefs" "$corsavo" --prefs --data-dir "$data"
expect_line "$work/out" '^misc/numappstarts = 1 \(int\)$' "first run counts one start"
expect_line "$work/out" "^misc/version = \"$version\" \\(string\\)\$" "first run records the version"
expect_code 0 "second run" "$corsavo" --headless --frames 120 --data-dir "$data"
"$corsavo" --prefs --data-dir "$data" >"$work/out"
expect_line "$work/out" '^misc/numappstarts = 2 \(int\)$' "second run counts two starts"
sort -c "$work/out" || fail "--prefs output is not sorted"
[ -s "$data/corsavo.log" ] || fail "no log file in the data folder"

# A stored version from an older build is replaced by the running one.
expect_code 0 "old version" "$corsavo" --headless --frames 5 --data-dir "$data" --pref misc/version=0.0.1
"$corsavo" --prefs --data-dir "$data" >"$work/out"
expect_line "$work/out" "^misc/version = \"$version\" \\(string\\)\$" "old version replaced"

# --pref and --pref-int prepare a save.
expect_code 0 "--pref" "$corsavo" --prefs --data-dir "$data" --pref 'note/x=a "quoted" text' --pref-int note/n=-42
expect_line "$work/out" '^note/n = -42 \(int\)$' "--pref-int stored"
expect_line "$work/out" '^note/x = "a \\"quoted\\" text" \(string\)$' "--pref stored and quoted"

# A store overwritten with garbage: one clear message, a fresh store, the old file kept.
garbage=$work/garbage
mkdir -p "$garbage"
head -c 4096 /dev/urandom >"$garbage/prefs.db"
cp "$garbage/prefs.db" "$work/original"
expect_code 0 "garbage store" "$corsavo" --headless --frames 10 --data-dir "$garbage"
[ "$(grep -c 'preference store' "$work/err")" -eq 1 ] || { fail "garbage store: not exactly one message"; cat "$work/err"; }
kept=$(ls "$garbage"/prefs.db.corrupt-* 2>/dev/null | head -n 1)
[ -n "$kept" ] && cmp -s "$kept" "$work/original" || fail "garbage store: the old file was not kept beside the new one"
"$corsavo" --prefs --data-dir "$garbage" >"$work/out"
expect_line "$work/out" '^misc/numappstarts = 1 \(int\)$' "fresh store after garbage"

# A scene with a typo fails with file: /pointer: message and exit code 1.
assets=$work/assets
mkdir -p "$assets"
cp -r "$(dirname "$0")/../../assets/." "$assets/"
cat >"$assets/scenes/Typo.json" <<'JSON'
{"objects": [{"name": "Canvas", "components": [{"type": "Canvas", "sortingOrdr": 1}]}]}
JSON
expect_code 1 "broken scene" "$corsavo" --headless --frames 10 --data-dir "$data" --assets "$assets" --scene Typo
expect_line "$work/err" 'scenes/Typo.json: /objects/0/components/0/sortingOrdr: unknown field "sortingOrdr" of Canvas' "broken scene message"
expect_code 1 "missing scene" "$corsavo" --headless --frames 10 --data-dir "$data" --scene NoSuchScene
expect_line "$work/err" 'scenes/NoSuchScene.json: cannot open' "missing scene message"

# Bad command lines: usage and exit code 2, naming the flag and the value.
expect_code 2 "unknown flag" "$corsavo" --headles
expect_line "$work/err" 'unknown option "--headles"' "unknown flag message"
expect_line "$work/err" '^usage: corsavo' "usage shown"
expect_code 2 "bad frames" "$corsavo" --headless --frames ten
expect_line "$work/err" '\-\-frames: "ten" is not a number of frames' "bad frames message"
[ "$(wc -l <"$work/err")" -eq 1 ] || { fail "a bad value prints more than its one line:"; cat "$work/err"; }
expect_line "$work/err" '\(see --help\)$' "a bad value points to --help"
expect_code 2 "bad pref-int" "$corsavo" --headless --pref-int a=1.5
expect_line "$work/err" '\-\-pref-int: "a=1.5"' "bad pref-int message"
expect_code 2 "bad language" "$corsavo" --headless --system-language Klingon
expect_line "$work/err" '\-\-system-language: "Klingon" is not one of' "bad language message"
expect_code 2 "bad taps" "$corsavo" --headless --taps 1.5,x
expect_line "$work/err" '\-\-taps: "x" is not a time in seconds' "bad taps message"
expect_code 2 "taps out of order" "$corsavo" --headless --taps 2,1
expect_line "$work/err" '\-\-taps: "1" is not a time in seconds \(0 to 3600, each later than the one before\)' "taps order message"
expect_code 2 "bad size" "$corsavo" --headless --size 12x
expect_line "$work/err" '\-\-size: "12x" is not WIDTHxHEIGHT' "bad size message"
expect_code 0 "help" "$corsavo" --help
expect_line "$work/out" '^usage: corsavo' "help text"

# Catalogue texts for translators: the language's own text, the English one
# where it has none, the game's texts below the general ones, and the faults of
# a broken catalogue with the file and the row.
expect_code 0 "--text" "$corsavo" --text SettingsTitle --language fr
[ "$(cat "$work/out")" = "Paramètres" ] || fail "--text SettingsTitle in fr: got '$(cat "$work/out")'"
"$corsavo" --text FeedbackRateDesc --language ko >"$work/out"
expect_line "$work/out" '^Would you like to rate the app in Google Play\?' "Korean rate request is English"
"$corsavo" --text TutorialRedCross --language es >"$work/out"
expect_line "$work/out" '^Debes llegar a la cruz' "the game's Spanish text"
"$corsavo" --text AppFeedbackSubject --language ja >"$work/out"
[ "$(cat "$work/out")" = "Corsavoについて" ] || fail "Japanese subject: got '$(cat "$work/out")'"
"$corsavo" --text SettingsTitle >"$work/out"
[ "$(cat "$work/out")" = "Settings" ] || fail "--text without --language is English: got '$(cat "$work/out")'"
expect_code 2 "bad --language" "$corsavo" --text SettingsTitle --language ES
expect_line "$work/err" '\-\-language: "ES" is not one of the language codes' "bad language code message"
broken=$work/broken-texts
mkdir -p "$broken"
cp -r "$(dirname "$0")/../../assets/." "$broken/"
sed -i '0,/"fr": "Paramètres"/s//"fr": "Param{ètres"/' "$broken/texts/catalogue.json"
expect_code 1 "broken catalogue" "$corsavo" --text SettingsTitle --assets "$broken"
expect_line "$work/err" 'texts/catalogue.json: /rows/0/texts/fr: row "SettingsTitle": a "\{" without its "\}"' "broken catalogue message"
expect_code 0 "a run with a broken catalogue goes on" "$corsavo" --headless --frames 3 --data-dir "$data" --assets "$broken"
expect_line "$work/err" 'texts/catalogue.json: /rows/0/texts/fr' "a run reports the broken catalogue"
rm "$broken/texts/catalogue.json"
expect_code 1 "missing catalogue" "$corsavo" --text SettingsTitle --assets "$broken"
expect_line "$work/err" 'texts/catalogue.json: cannot open' "missing catalogue message"

# A key or value with a newline or bytes that are not UTF-8 stays on one line of --prefs.
prefs_data=$work/prefs-data
expect_code 0 "odd keys" "$corsavo" --prefs --data-dir "$prefs_data" --pref $'a\nforged=1' \
    --pref-int $'b\x01\xff=2' --pref $'c=line\nnext\xfe'
[ "$(wc -l <"$work/out")" -eq 3 ] || { fail "odd keys: not one line each"; cat "$work/out"; }
expect_line "$work/out" '^a\\nforged = "1" \(string\)$' "newline in a key escaped"
expect_line "$work/out" '^b\\x01\\xff = 2 \(int\)$' "control and non-UTF-8 bytes in a key escaped"
expect_line "$work/out" '^c = "line\\nnext.*" \(string\)$' "newline in a value escaped"

# A data folder that cannot be made, and a screenshot that cannot be written.
touch "$work/file"
expect_code 1 "unusable data folder" "$corsavo" --headless --frames 1 --data-dir "$work/file/data"
expect_line "$work/err" 'cannot use ".*file/data" as the data folder' "unusable data folder message"
expect_code 1 "unwritable screenshot" "$corsavo" --headless --frames 2 --data-dir "$data" --screenshot "$work/no/such/folder/shot.png"
expect_line "$work/err" 'screenshot .*shot.png' "unwritable screenshot message"
expect_code 2 "screenshot without frames" "$corsavo" --headless --frames 0 --screenshot "$work/x.png"
if [ -c /dev/full ]; then
    expect_code 1 "screenshot on a full disk" "$corsavo" --headless --frames 2 --data-dir "$data" --screenshot /dev/full
    expect_line "$work/err" 'screenshot /dev/full: No space left on device' "full disk screenshot message"
fi

# Headless and in a real window (under Xvfb) the same frame is written at the window's size.
expect_code 0 "headless screenshot" "$corsavo" --headless --frames 5 --data-dir "$data" --screenshot "$work/headless.png"
size() {  # width and height from a PNG's header
    od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216 + $2*65536 + $3*256 + $4, $5*16777216 + $6*65536 + $7*256 + $8 }'
}
[ "$(size "$work/headless.png")" = "1280 720" ] || fail "headless screenshot is not 1280 x 720"
if command -v xvfb-run >/dev/null 2>&1; then
    # The X and GL libraries behind a window keep allocations until the process
    # ends; under the sanitizers their leaks are not ours to report.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
    expect_code 0 "window screenshot" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$corsavo" --frames 5 --data-dir "$data" --screenshot "$work/window.png"
    [ -s "$work/window.png" ] && [ "$(size "$work/window.png")" = "1280 720" ] || fail "window screenshot missing or not 1280 x 720"
    expect_code 1 "unwritable window screenshot" xvfb-run -a -s "-screen 0 1280x720x24" \
        "$corsavo" --frames 3 --data-dir "$data" --screenshot "$work/no/such/folder/shot.png"
    # The first screen's music reaches the sound device: SDL's disk driver writes
    # what the mixer hears, 16-bit stereo, and two seconds of it are not silent.
    # The volume settles at its target within the first second.
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/sound.raw" expect_code 0 "window run with sound" \
        xvfb-run -a -s "-screen 0 1280x720x24" "$corsavo" --frames 120 --data-dir "$work/sound-data"
    rms=$(od -An -td2 -v "$work/sound.raw" 2>/dev/null | awk '{ for (i = 1; i <= NF; i++) { s += $i * $i; n++ } }
        END { if (n == 0) print 0; else printf "%d", sqrt(s / n) }')
    [ "${rms:-0}" -gt 300 ] || fail "the first screen is silent on the sound device (RMS $rms of 32767)"
    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$work/quiet.raw" expect_code 0 "window run with sound off" \
        xvfb-run -a -s "-screen 0 1280x720x24" "$corsavo" --frames 60 --data-dir "$work/quiet-data" --pref settings/sound=no
    loud=$(od -An -td2 -v "$work/quiet.raw" 2>/dev/null | awk '{ for (i = 1; i <= NF; i++) if ($i != 0) n++ } END { print n + 0 }')
    [ -s "$work/quiet.raw" ] || fail "the run with sound off wrote nothing to the sound device"
    [ "$loud" -eq 0 ] || fail "with sound off the device still played $loud samples"
    export ASAN_OPTIONS="${ASAN_OPTIONS%:detect_leaks=0}"
else
    fail "xvfb-run is missing (it comes with the xvfb package of scripts/packages.txt)"
fi
expect_code 1 "no display" env -u DISPLAY -u WAYLAND_DISPLAY "$corsavo" --frames 1 --data-dir "$data"
expect_line "$work/err" 'no display found .*run "corsavo --headless"' "no display message"

# A level played from the command line: the store-screenshot taps clear Level002
# and store its best time; without taps the boat is hit. A phone-shaped screen.
levels=$work/levels
expect_code 0 "scripted level" "$corsavo" --headless --data-dir "$levels" --scene Level002 \
    --taps 1.5,2,6.5,7.2 --level-report --frames 3000
expect_line "$work/out" '^Level002: LevelClear in [0-9]+ ms, 3 stars, 4 taps$' "scripted taps clear Level002"
expect_code 0 "phone screen" "$corsavo" --headless --size 2340x1080 --data-dir "$levels" --scene Level002 \
    --frames 5 --screenshot "$work/level.png"
[ "$(size "$work/level.png")" = "2340 1080" ] || fail "the level screenshot is not 2340 x 1080"
"$corsavo" --prefs --data-dir "$levels" >"$work/out"
expect_line "$work/out" '^levelstatistics/002/besttime = [0-9]+ \(int\)$' "the clear is recorded"
expect_code 0 "untapped level" "$corsavo" --headless --data-dir "$levels" --scene Level002 --level-report --frames 3000
expect_line "$work/out" '^Level002: GameOver in [0-9]+ ms, 0 taps$' "no taps lose Level002"

[ "$failures" -eq 0 ] && echo "all command-line checks passed"
exit $((failures > 0))
