#!/usr/bin/env bash
# Screenshots of the label sampler scene (tests/data/texts/scenes/TextSampler.json)
# in a real window under Xvfb, one per language, for checking that every script
# of the text catalogue renders and wraps:
#
#   tools/text_screenshots.sh OUTDIR [CODE...]     (default: es ru ja hi th ko bn el zhHant)
#
# Uses the game built in ${CORSAVO_BUILD_DIR:-build}; writes OUTDIR/CODE.png.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out=${1:?usage: tools/text_screenshots.sh OUTDIR [CODE...]}
shift
codes=("$@")
[ ${#codes[@]} -gt 0 ] || codes=(es ru ja hi th ko bn el zhHant)
game="$root/${CORSAVO_BUILD_DIR:-build}/corsavo"
[ -x "$game" ] || { echo "text_screenshots: $game is not built (run scripts/test or scripts/play first)" >&2; exit 2; }
command -v xvfb-run >/dev/null || { echo "text_screenshots: xvfb-run is missing (apt-get install xvfb)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The shipped assets with the sampler scene beside them.
cp -r "$root/assets" "$work/assets"
cp "$root/tests/data/texts/scenes/TextSampler.json" "$work/assets/scenes/"
mkdir -p "$out"
for code in "${codes[@]}"; do
    xvfb-run -a -s "-screen 0 1280x720x24" "$game" --assets "$work/assets" --data-dir "$work/data" \
        --scene TextSampler --language "$code" --frames 20 --screenshot "$out/$code.png" 2>/dev/null
    echo "$out/$code.png"
done
