#!/usr/bin/env bash
# docs/levels.md is what draw_levels writes from the shipped levels and
# tests/data/level_solutions.json: the table is made again through the same
# code, beside stand-ins for the pictures, and must equal the committed page.
source "$(dirname "$0")/lib.sh"
draw_levels=$1
root=$(cd "$(dirname "$0")/../.." && pwd)

# draw_levels links a picture only when its file exists; the stand-ins keep
# the links the committed pictures give, without drawing them.
mkdir -p "$work/levels"
for png in "$root"/docs/levels/*.png; do
    [ -e "$png" ] && : >"$work/levels/$(basename "$png")"
done
"$draw_levels" --no-pictures --solutions "$root/tests/data/level_solutions.json" --out "$work/levels" \
    --table "$work/levels.md" >"$work/out" 2>"$work/err" || { fail "draw_levels failed"; cat "$work/err"; }
if ! diff -u "$root/docs/levels.md" "$work/levels.md" >"$work/diff"; then
    fail "docs/levels.md differs from the table of tests/data/level_solutions.json; regenerate it with scripts/draw_levels:"
    cat "$work/diff"
fi

# Redrawing one level's picture keeps every level's row in the table.
"$draw_levels" --no-pictures --level Level004 --solutions "$root/tests/data/level_solutions.json" --out "$work/levels" \
    --table "$work/one.md" >"$work/out" 2>"$work/err" || { fail "draw_levels --level failed"; cat "$work/err"; }
cmp -s "$work/levels.md" "$work/one.md" || fail "draw_levels --level Level004 wrote a table without the other levels"

[ "$failures" -eq 0 ] && echo "docs/levels.md matches the solutions"
exit $((failures > 0))
