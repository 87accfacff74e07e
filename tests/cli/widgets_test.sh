#!/usr/bin/env bash
# The widgets gallery run as a player would, each run a fresh process with its
# own data folder: the colour chooser (a pick, an excluded colour, OK, the back
# key), the hold-to-repeat button, and the sound chooser with sounds added from
# files (a WAV, a folder, random bytes) and one deleted across a restart.
# shellcheck source=tests/cli/lib.sh
source "$(dirname "$0")/lib.sh"
corsavo=$1
# A player's own WAV: the game's shot as make_sounds writes it for review.
"$(dirname "$corsavo")/make_sounds" --wav "$work/own-sounds" || fail "make_sounds --wav failed"
wav="$work/own-sounds/shot.wav"

gallery() { "$corsavo" --headless --scene Widgets --dump-ui "$@"; }

p='Canvas/SafeAreaPanel'
chooser="$p/Overlays/ColourChooser"
items="$chooser/Page/Body/Viewport/ColourPalettePage/ColourPaletteItem"
[ -f "$wav" ] || { echo "FAIL: no sound file $wav"; exit 1; }

# Picking red shows its hex and its contrast colour at once; OK keeps it and closes.
run "colour pick" gallery --frames 12 --data-dir "$(fresh)" --click "$p/Buttons/ColourStock@4" --click "$items@7"
has "^Text $p/Readouts/ColourStock \"colour E53935 contrast FFFFFF\"$" "colour pick readout"
has "^Toggle $items on$" "colour pick toggle"
run "colour ok" gallery --frames 14 --data-dir "$(fresh)" --click "$p/Buttons/ColourStock@4" \
    --click "$items[7]@7" --click "$chooser/Ok@10"
has "^Text $p/Readouts/ColourStock \"ok FFFFFF contrast 000000\"$" "colour ok readout"
hasnt "ColourChooser" "colour ok closes the chooser"

# The excluded yellow is shown but cannot be picked: the opening colour stays on.
run "excluded colour" gallery --frames 12 --data-dir "$(fresh)" --click "$p/Buttons/ColourStock@4" \
    --click "$items[2]@7"
has "^Toggle $items off not interactable$" "excluded toggle"
has "^Text $p/Readouts/ColourStock \"no colour yet\"$" "excluded pick reports nothing"

# The back key closes only the chooser, undoing the pick; a second press leaves for the start screen.
run "back key" gallery --frames 20 --data-dir "$(fresh)" --click "$p/Buttons/ColourStock@4" --click "$items@7" \
    --keys escape@10
hasnt "ColourChooser" "back closes the chooser"
has "^Text $p/Title \"Widgets\"$" "back stays on the gallery"
has "^Text $p/Readouts/ColourStock \"colour 31ACD6 contrast 000000\"$" "back restores the opening colour"
run "back twice" gallery --frames 40 --data-dir "$(fresh)" --click "$p/Buttons/ColourStock@4" --keys escape@10,escape@20
hasnt "Readouts" "second back leaves the gallery"
has "^Button $p/Play " "second back reaches the start screen"

# Held for 1.8 s (45 frames of 0.04 s) the button fires in its first frame and
# then every 0.12 s (three frames; two are not more than 0.1 s): 15 events.
run "hold" gallery --frames 60 --frame-time 0.04 --data-dir "$(fresh)" --click "$p/Buttons/Hold@5+45"
has "^Text $p/Readouts/Hold \"repeats 15, held 1\.68 s\"$" "hold repeats"
run "tap" gallery --frames 20 --data-dir "$(fresh)" --click "$p/Buttons/Hold@5"
has "^Text $p/Readouts/Hold \"repeats 1, held 0\.00 s\"$" "a tap fires once"

# Sounds from files: the WAV plays, a folder and random bytes stay silent; the run ends well.
head -c 4096 /dev/urandom >"$work/noise.wav"
rows="$p/Overlays/SoundChooser/Page/Body/Viewport/List/SoundChooserRow"
data=$(fresh)
run "added sounds" gallery --frames 30 --data-dir "$data" --audio-trace --external-gallery \
    --add-sound "Shot=$wav" --add-sound "Folder=$work" --add-sound "Noise=$work/noise.wav" \
    --click "$p/Buttons/Sound@4" --click "$p/Overlays/SoundChooser/Page/Header/Tab1@7" \
    --click "$rows/Label@12" --click "$rows/Label[1]@16" --click "$rows/Label[2]@20"
has "^frame 1[2-5] play .*shot\.wav " "the added WAV plays"
hasnt "^frame (1[6-9]|2[0-9]) play " "a folder and random bytes play nothing"
grep -q "\"$work\": a folder, not a file" "$work/err" || fail "the folder is named in the log: $(cat "$work/err")"
grep -q "noise.wav\": not a WAV or Ogg Vorbis file" "$work/err" || fail "the random bytes are named in the log: $(cat "$work/err")"

# Deleting the first of three keeps the other two after a restart.
data=$(fresh)
run "delete" gallery --frames 20 --data-dir "$data" --external-gallery --add-sound "A=$wav" --add-sound "B=$wav" \
    --add-sound "C=$wav" --click "$p/Buttons/Sound@4" --click "$p/Overlays/SoundChooser/Page/Header/Tab1@7" \
    --click "$rows/Trash@11"
has "^Text $p/Readouts/Sound \"deleted A\"$" "delete readout"
run "after restart" gallery --frames 5 --data-dir "$data"
has "^Text $p/Readouts/SoundGallery \"gallery: B, C\"$" "the others after a restart"
run "stored gallery" "$corsavo" --prefs --data-dir "$data"
has '^SoundGallery/1/FriendlyName = "C"' "entry 2 moved down"
hasnt '^SoundGallery/2/' "the last entry's keys are gone"

# Bad values name the flag and exit 2.
for bad in "--add-sound=NoPath" "--add-sound==x.wav" "--add-sound=Name=" "--external-gallery=yes" \
    "--click=$p/Buttons/Hold@5+0"; do
    "$corsavo" --headless "$bad" >"$work/out" 2>&1
    got=$?
    flag=${bad%%=*}
    [ "$got" -eq 2 ] && grep -q -- "$flag" "$work/out" || fail "$bad: exit $got, $(cat "$work/out")"
done

[ "$failures" -eq 0 ] && echo "widgets gallery: all checks passed"
exit $((failures > 0))
