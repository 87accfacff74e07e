#!/usr/bin/env bash
# The start and settings screens run as a player would, each run a fresh
# process with its own data folder: a first start, a save with levels cleared
# (with and without the next level's scene shipping), a level cleared through
# real play and back home, the sound switched off, the languages, and the back
# key on both screens. Clicks and keys come from --click and --keys.
source "$(dirname "$0")/lib.sh"
corsavo=$1
here=$(cd "$(dirname "$0")" && pwd)

count() { grep -c -E -- "$1" "$work/out"; }

panel='Canvas/SafeAreaPanel'
counter="^Text $panel/LevelPanel/LevelText"
stars() {  # lit description: exactly that many lit stars and the rest unlit
    [ "$(count "^Image $panel/LevelPanel/Stars/Star[0-2]/On$")" -eq "$1" ] &&
        [ "$(count "^Image $panel/LevelPanel/Stars/Star[0-2]/Off$")" -eq $((3 - $1)) ] ||
        { fail "$2: not $1 lit and $((3 - $1)) unlit stars"; grep Stars "$work/out"; }
}
start() { "$corsavo" --headless --dump-ui "$@"; }

# A first start: level 1 of 24, no step buttons, three unlit stars, the menu music.
run "first start" start --frames 5 --data-dir "$(fresh)" --audio-trace
has "$counter \"1 / 24\"$" "first start counter"
hasnt "^Button $panel/Level(Down|Up) " "first start step buttons"
stars 0 "first start"
has "^Button $panel/Play interactable$" "first start play button"
has "^Button $panel/Settings interactable$" "first start settings button"
has '^frame [0-9]+ play sounds/intro_waves.ogg ' "first start music"

# Levels 1 to 4 cleared, seeded as best times. Asset folders of links decide
# whether Level004 ships, so both answers are checked whatever this build ships.
assets_with() {  # folder level-scene-count
    mkdir -p "$1/scenes"
    for f in "$here/../../assets"/*; do [ "$(basename "$f")" = scenes ] || ln -s "$f" "$1/"; done
    for f in "$here/../../assets/scenes"/*.json; do
        case $(basename "$f") in Level*) ;; *) ln -s "$f" "$1/scenes/" ;; esac
    done
    for ((i = 0; i < $2; i++)); do
        ln -s "$here/../../assets/scenes/Level00$((i < 4 ? i : 3)).json" "$1/scenes/$(printf 'Level%03d.json' "$i")"
    done
}
assets_with "$work/five" 5
assets_with "$work/four" 4
cleared=(--pref-int levelstatistics/000/besttime=9000 --pref-int levelstatistics/001/besttime=9000
         --pref-int levelstatistics/002/besttime=600000 --pref-int levelstatistics/003/besttime=1000)
run "four cleared" start --frames 5 --data-dir "$(fresh)" --assets "$work/five" "${cleared[@]}"
has "$counter \"5 / 24\"$" "four cleared counter"
has "^Button $panel/LevelDown interactable$" "four cleared previous button"
hasnt "^Button $panel/LevelUp " "four cleared next button"
stars 0 "four cleared, level 5"
run "four cleared, one back" start --frames 12 --data-dir "$(fresh)" --assets "$work/five" "${cleared[@]}" \
    --click "$panel/LevelDown@5"
has "$counter \"4 / 24\"$" "one back counter"
has "^Button $panel/LevelUp interactable$" "one back next button"
stars 3 "level 4 in one second"
run "four cleared, two back" start --frames 20 --data-dir "$(fresh)" --assets "$work/five" "${cleared[@]}" \
    --click "$panel/LevelDown@5" --click "$panel/LevelDown@12"
has "$counter \"3 / 24\"$" "two back counter"
stars 1 "level 3 in ten minutes"
# Without the fifth level's scene the screen stops at the last level that ships.
run "four cleared, four levels ship" start --frames 5 --data-dir "$(fresh)" --assets "$work/four" "${cleared[@]}"
has "$counter \"4 / 24\"$" "four shipped counter"
has "^Button $panel/LevelDown interactable$" "four shipped previous button"
hasnt "^Button $panel/LevelUp " "four shipped next button"

# Every level cleared: the last one, with its stars.
assets_with "$work/all" 24
all=()
for ((i = 0; i < 24; i++)); do all+=(--pref-int "$(printf 'levelstatistics/%03d/besttime' "$i")=600000"); done
run "all cleared" start --frames 5 --data-dir "$(fresh)" --assets "$work/all" "${all[@]}"
has "$counter \"24 / 24\"$" "all cleared counter"
hasnt "^Button $panel/LevelUp " "all cleared next button"
stars 1 "level 24 in ten minutes"

# Level000 cleared through real play: play, read the tutorial, win, go home.
played=$(fresh)
level=LevelUI/SafeAreaPanel
run "Level000 played" start --data-dir "$played" --frame-time 0.05 --frames 200 --click "$panel/Play@3" \
    --click "$level/OverlayTutorial/TutorialPanel/Go@12" --click "$level/OverlayWin/Panel/Home@185" --audio-trace
has '^frame [0-9]+ play sounds/win.ogg ' "Level000 won"
has "$counter \"2 / 24\"$" "home after Level000"
"$corsavo" --prefs --data-dir "$played" >"$work/out"
has '^levelstatistics/000/besttime = [0-9]+ \(int\)$' "Level000 record"
run "Level000's stars" start --frames 12 --data-dir "$played" --click "$panel/LevelDown@5"
has "$counter \"1 / 24\"$" "back to level 1"
stars 3 "Level000 untouched"

# The third level, opened from the start screen and played with the --taps
# runner: cleared with three stars, and the start screen moves on to level 4.
third=$(fresh)
run "Level002 played" start --data-dir "$third" --pref-int levelstatistics/000/besttime=5100 \
    --pref-int levelstatistics/001/besttime=6666 --click "$panel/Play@3" --taps 1.5,2.0,6.5,7.2 --level-report
has '^Level002: LevelClear in [0-9]+ ms, 3 stars, 4 taps$' "Level002 cleared with taps"
run "after Level002" start --frames 5 --data-dir "$third"
has "$counter \"4 / 24\"$" "start screen after Level002"

# Sound off in the settings, then the back key: stored, and no music on the way back.
quiet=$(fresh)
run "sound off" start --frames 40 --data-dir "$quiet" --audio-trace --click "$panel/Settings@5" \
    --click "$panel/Panel/Sound@15" --keys escape@25
has "$counter \"1 / 24\"$" "the back key returns to the start screen"
has '^frame 1 play sounds/intro_waves.ogg ' "sound off: music on the first visit"
[ "$(count 'play sounds/intro_waves.ogg')" -eq 1 ] || fail "sound off: the music started again"
"$corsavo" --prefs --data-dir "$quiet" >"$work/out"
has '^settings/sound = "no" \(string\)$' "sound off stored"
run "start with sound off" start --frames 5 --data-dir "$quiet" --audio-trace
hasnt 'play ' "start with sound off"
# The settings show the stored setting; the about button leaves them too.
run "settings with sound off" start --frames 40 --data-dir "$quiet" --click "$panel/Settings@5" \
    --click "$panel/Panel/Sound@15" --click "$panel/About@25"
has "^Text $panel/Panel/Margin/List/Content/AboutBlock " "about screen"
"$corsavo" --prefs --data-dir "$quiet" >"$work/out"
has '^settings/sound = "yes" \(string\)$' "sound back on, applied by the about button"

# Español on the settings screen: every label changes at once, and the about
# screen's back button leads back to the settings.
spanish=$(fresh)
run "Español" start --frames 20 --data-dir "$spanish" --click "$panel/Settings@5" \
    --click "$panel/Panel/LanguageList/LanguageToggle[1]@12"
for label in 'Title "Configuración"' 'Panel/Sound/Label "Sonido"' 'Panel/LanguageHeading "Idioma"' \
    'About/Label "Acerca de"'; do
    has "^Text $panel/$label$" "Español: $label"
done
has "^Toggle $panel/Panel/LanguageList/LanguageToggle on$" "Español: a row on"
[ "$(count "^Toggle $panel/Panel/LanguageList/LanguageToggle off$")" -eq 1 ] || fail "Español: not one row off"
run "about and back" start --frames 30 --data-dir "$spanish" --click "$panel/Settings@5" \
    --click "$panel/About@12" --click "$panel/Back@20"
has "^Text $panel/Title \"Configuración\"$" "about's back button returns to the settings"
"$corsavo" --prefs --data-dir "$spanish" >"$work/out"
has '^settings/language = "es" \(string\)$' "Español stored"

# A Japanese system: the game offers no Japanese, so no row is on; tapping
# English (the first row) chooses it and stores it.
japanese=$(fresh)
run "Japanese system" start --frames 12 --data-dir "$japanese" --system-language Japanese --scene Settings
[ "$(count "^Toggle $panel/Panel/LanguageList/LanguageToggle off$")" -eq 2 ] || fail "Japanese system: a row is on"
run "Japanese system, English tapped" start --frames 12 --data-dir "$japanese" --scene Settings \
    --click "$panel/Panel/LanguageList/LanguageToggle/Label[0]@6"
grep -A1 "^Toggle $panel/Panel/LanguageList/LanguageToggle on$" "$work/out" | grep -q 'Label "English"$' ||
    { fail "Japanese system: English is not the row on after the tap"; cat "$work/out"; }
"$corsavo" --prefs --data-dir "$japanese" >"$work/out"
has '^settings/language = "en" \(string\)$' "English stored after a Japanese system"

# A level whose tutorial has not been seen runs to its end unattended: the
# report presses the tutorial's button, and the tutorial counts as seen.
tutorial=$(fresh)
timeout 60 "$corsavo" --headless --data-dir "$tutorial" --scene Level001 --level-report >"$work/out" 2>"$work/err" ||
    fail "Level001 with its tutorial: no end (exit $?)"
has '^Level001: (GameOver|LevelClear) in [0-9]+ ms' "Level001 with its tutorial ends"
"$corsavo" --prefs --data-dir "$tutorial" >"$work/out"
has '^settings/tutorialseen/001 = "yes"' "Level001's tutorial seen"

# The back key on the start screen quits: the run has no frame limit.
timeout 30 "$corsavo" --headless --data-dir "$(fresh)" --keys escape@10 >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || { fail "back key on the start screen: exit $code, wanted 0"; cat "$work/err"; }

# A broken level chosen from the start screen: the player is back on the start
# screen with a toast, the fault is on stderr with its file, and the app goes on.
broken="$work/broken"
assets_with "$broken" 0
head -c 3000 "$here/../../assets/scenes/Level000.json" >"$broken/scenes/Level000.json"
run "broken level" start --assets "$broken" --data-dir "$(fresh)" --frames 150 --click "$panel/Play@3"
grep -q -E '^corsavo: error: scenes/Level000.json: not valid JSON' "$work/err" || { fail "broken level message"; cat "$work/err"; }
has "^Button $panel/Play interactable$" "back on the start screen"
has '^Text Toast/Toast/Panel/Message "Invalid format"$' "broken level toast"

# The new flags' bad values name the flag and the value.
bad() {  # code pattern flags...
    local want=$1 pattern=$2; shift 2
    "$corsavo" --headless --frames 10 --data-dir "$(fresh)" "$@" >"$work/out" 2>"$work/err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "$*: exit $got, wanted $want"
    grep -q -E -- "$pattern" "$work/err" || { fail "$*: no message matching '$pattern'"; cat "$work/err"; }
}
bad 2 '\-\-keys: "back" is not one of escape, enter' --keys back@3
bad 2 '\-\-keys: "escape" is not KEY@FRAME' --keys escape
bad 2 '\-\-keys: "escape@-1" is not KEY@FRAME' --keys escape@-1
bad 2 '\-\-click: "Canvas@x" is not PATH@FRAME' --click Canvas@x
bad 2 '\-\-click: "Canvas\[a\]@1" is not PATH@FRAME' '--click' 'Canvas[a]@1'
bad 1 '\-\-click: no active UI element "Canvas/Nowhere" at frame 3' --click Canvas/Nowhere@3
bad 1 '\-\-click: no active UI element "Canvas/SafeAreaPanel/LevelUp" at frame 3' --click "$panel/LevelUp@3"

[ "$failures" -eq 0 ] && echo "all screen checks passed"
exit $((failures > 0))
