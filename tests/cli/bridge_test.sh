#!/usr/bin/env bash
# The language a first start stores in different locales, stored codes read
# back at the next start, a toast drawn over the first screen, and text put on
# the system clipboard, each run as a player would with a fresh data folder.
source "$(dirname "$0")/lib.sh"
corsavo=$1
# The stored language after one start in LOCALE with the extra flags; a fresh data folder each time.
language_after_start() {  # locale flags...
    local locale=$1 data
    shift
    data=$(mktemp -d "$work/data.XXXXXX")
    env -u LC_ALL -u LC_MESSAGES LANG="$locale" "$corsavo" --headless --frames 2 --data-dir "$data" "$@" \
        >"$work/out" 2>"$work/err" || { fail "start in $locale $*: exit $?"; cat "$work/err"; }
    "$corsavo" --prefs --data-dir "$data" | sed -n 's/^settings\/language = "\(.*\)" (string)$/\1/p'
}
expect_language() {  # wanted locale flags...
    local want=$1 got
    shift
    got=$(language_after_start "$@")
    [ "$got" = "$want" ] || fail "start in $*: stored \"$got\", wanted \"$want\""
}

# First starts: the system language, the device's own report for languages
# the platform's list lacks, and English for the rest.
expect_language es es_ES.UTF-8
expect_language en sv_SE.UTF-8
expect_language hi hi_IN.UTF-8
expect_language hr hr_HR.UTF-8
expect_language zhHant zh_TW.UTF-8
expect_language en lv_LV.UTF-8
expect_language en C
expect_language es sv_SE.UTF-8 --system-language Spanish
expect_language ja sv_SE.UTF-8 --system-language ja
expect_language hi es_ES.UTF-8 --system-language Hindi
expect_language hi es_ES.UTF-8 --system-language hi
# A stored code is read as it is and written back in its current form.
expect_language zhHans es_ES.UTF-8 --pref settings/language=zh
expect_language en es_ES.UTF-8 --pref settings/language=ES
expect_language fr es_ES.UTF-8 --pref settings/language=fr

# A toast changes the frame while it shows and leaves nothing behind once it
# has gone (a long toast stays 3.5 s, 210 frames).
shot() {  # file frames flags...
    local file=$1 frames=$2
    shift 2
    "$corsavo" --headless --frames "$frames" --data-dir "$work/shots" --screenshot "$file" "$@" >"$work/out" 2>"$work/err" ||
        { fail "screenshot $file: exit $?"; cat "$work/err"; }
}
shot "$work/plain-60.png" 60
shot "$work/toast-60.png" 60 --toast "Saved to /tmp/screenshot.png"
shot "$work/plain-300.png" 300
shot "$work/toast-300.png" 300 --toast "Saved to /tmp/screenshot.png"
cmp -s "$work/plain-60.png" "$work/toast-60.png" && fail "a toast that shows does not change the frame"
cmp -s "$work/plain-300.png" "$work/toast-300.png" || fail "a toast that has gone still changes the frame"
"$corsavo" --headless --frames 5 --toast "" >/dev/null 2>"$work/err"
code=$?
[ "$code" -eq 2 ] && grep -q -- '--toast needs a text' "$work/err" || fail "an empty --toast is not refused (exit $code)"

# The clipboard holds the copied text for other programs while the game runs.
if command -v xvfb-run >/dev/null 2>&1 && command -v xclip >/dev/null 2>&1; then
    export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
    text='Corsavo log: ¡ahoy! 1 + 1 = 2'
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
        "$1" --frames 600 --data-dir "$2" --copy "$3" >/dev/null 2>&1 &
        game=$!
        for i in $(seq 80); do
            got=$(xclip -o -selection clipboard 2>/dev/null) && [ -n "$got" ] && break
            sleep 0.1
        done
        printf "%s" "$got" >"$4"
        kill $game 2>/dev/null
        wait $game 2>/dev/null
        exit 0' _ "$corsavo" "$work/clip-data" "$text" "$work/clipboard"
    [ "$(cat "$work/clipboard" 2>/dev/null)" = "$text" ] ||
        fail "the clipboard holds '$(cat "$work/clipboard" 2>/dev/null)', wanted '$text'"
else
    fail "xvfb-run or xclip is missing (both come with scripts/packages.txt)"
fi

[ "$failures" -eq 0 ] && echo "all bridge checks passed"
exit $((failures > 0))
