#!/usr/bin/env bash
# The about, consent, feedback and other-apps screens run as a player would,
# each run a fresh process with its own data folder: the about list and a
# licence from the settings screen, in English and Spanish, with the back key
# closing the licence first; a consent choice stored and a rejection quitting;
# rating from the feedback screen. Clicks and keys come from --click and --keys.
# shellcheck source=tests/cli/lib.sh
source "$(dirname "$0")/lib.sh"
corsavo=$1

start() { "$corsavo" --headless --dump-ui "$@"; }

panel='Canvas/SafeAreaPanel'
blocks="$panel/Panel/Margin/List/Content/AboutBlock"
details="^Text $panel/DetailsOverlay/Frame/Scroll/Content/Text"
to_about=(--click "$panel/Settings@5" --click "$panel/About@12")

# Settings, then About: the blocks in order, the licence closed.
run "about" start --frames 20 --data-dir "$(fresh)" "${to_about[@]}"
has "^Text $blocks \"Corsavo [0-9.]+\\\\nCopyright © [0-9]{4} " "about: copyright block first"
has "^Text $blocks \"This app uses:\"$" "about: this app uses"
for font in "Open Sans" "Sarabun" "Luckiest Guy"; do
    has "^Text $blocks \"· $font font - \(view details\)\"$" "about: $font block"
done
hasnt "$details" "about: the licence is closed"

# The Open Sans block opens the Apache licence with the font's copyright line.
run "licence" start --frames 30 --data-dir "$(fresh)" "${to_about[@]}" --click "$blocks[3]@20"
has "$details \"Apache License.*END OF TERMS AND CONDITIONS.*Digitized data copyright © 2010-2011, Google Corporation\." \
    "licence: Apache terms and the Open Sans copyright"
hasnt '\[yyyy\]' "licence: no placeholder copyright"

# The back key closes the licence first; the next one goes back to the settings.
run "licence, one back" start --frames 40 --data-dir "$(fresh)" "${to_about[@]}" --click "$blocks[3]@20" \
    --keys escape@28
hasnt "$details" "one back: the licence closed"
has "^Text $panel/Title \"About\"$" "one back: still on the about screen"
run "licence, two backs" start --frames 50 --data-dir "$(fresh)" "${to_about[@]}" --click "$blocks[3]@20" \
    --keys escape@28,escape@36
has "^Text $panel/Title \"Settings\"$" "two backs: the settings"

# The same in Spanish; the licence itself stays in its published English.
run "Español" start --frames 30 --data-dir "$(fresh)" --language es "${to_about[@]}" --click "$blocks[4]@20"
has "^Text $panel/Title \"Acerca de\"$" "Español: title"
has "^Text $blocks \"Esta aplicación usa:\"$" "Español: this app uses"
has "^Text $blocks \"En caso de discrepancia prevalecerán los términos redactados en inglés\.\"$" "Español: conflict"
has "$details \"Copyright 2018 The Sarabun Project Authors \(https://github.com/cadsondemak/Sarabun\)\\\\n\\\\n" \
    "Español: the Sarabun licence from its copyright line"

# The consent screen: the non-personalised choice stores the four keys and
# leaves for the start screen; rejecting stores no consent and quits.
agreement=$(fresh)
run "agreement" start --frames 30 --data-dir "$agreement" --scene Agreement \
    --click "$panel/Panel/ChooseAds/NonPersonalized@5" --click "$panel/Panel/NonPersonalized/Agree@12"
has "^Button $panel/Play " "agreement: the start screen follows"
"$corsavo" --prefs --data-dir "$agreement" >"$work/out"
has '^gdpr/consent = "nonpersonalized" \(string\)$' "agreement: consent"
has '^gdpr/date = "-[0-9]+" \(string\)$' "agreement: date"
has '^gdpr/version = "[0-9.]+" \(string\)$' "agreement: version"
has '^gdpr/privacyversion = 1 \(int\)$' "agreement: privacy version"
rejected=$(fresh)
timeout 30 "$corsavo" --headless --data-dir "$rejected" --scene Agreement --click "$panel/Panel/ChooseAds/Reject@5" \
    >"$work/out" 2>"$work/err"
code=$?
[ "$code" -eq 0 ] || { fail "reject: exit $code, wanted 0 (the app quits)"; cat "$work/err"; }
"$corsavo" --prefs --data-dir "$rejected" >"$work/out"
has '^gdpr/consent = "" \(string\)$' "reject: no consent stored"
has '^gdpr/privacyversion = 1 \(int\)$' "reject: with its policy version"

# The feedback screen: rating opens the store page and stops the request.
feedback=$(fresh)
run "rate" start --frames 20 --data-dir "$feedback" --scene Feedback --click "$panel/Panel/Column/Content/Rate@5"
has "^Button $panel/Play " "rate: the start screen follows"
grep -q -E 'https://play\.google\.com/store/apps/details\?id=' "$feedback/corsavo.log" ||
    { fail "rate: the store address is not in the log"; tail -5 "$feedback/corsavo.log"; }
"$corsavo" --prefs --data-dir "$feedback" >"$work/out"
has '^misc/showaskfeedback = "no" \(string\)$' "rate: the request is off"
back=$(fresh)
run "feedback back" start --frames 20 --data-dir "$back" --scene Feedback --keys escape@5
has "^Button $panel/Play " "feedback back: the start screen follows"
"$corsavo" --prefs --data-dir "$back" >"$work/out"
hasnt '^misc/showaskfeedback' "feedback back: the request is untouched"

# The other-apps screen: the game lists none; back returns to the start.
run "apps" start --frames 20 --data-dir "$(fresh)" --scene Apps --keys escape@8
has "^Button $panel/Play " "apps back: the start screen"

[ "$failures" -eq 0 ] && echo "all information screen checks passed"
exit $((failures > 0))
