#!/usr/bin/env bash
# The widgets gallery's dial, data, picture and order pages run as a player or
# a developer would, each run a fresh process: a dial turned and pinched by
# fingers given with --touch, an export and an edited or broken import, a
# rotated photo and an oversized one, and an order moved up and kept.
# shellcheck source=tests/cli/lib.sh
source "$(dirname "$0")/lib.sh"
corsavo=$1

gallery() { "$corsavo" --headless --scene Widgets --dump-ui "$@"; }

p='Canvas/SafeAreaPanel'
# At 1280 x 720 the dial's face is centred at (310, 310), pixels from the bottom left.

# A quarter turn counter-clockwise in 12 frames (0.2 s) is a slow drag of 90 degrees and a swipe.
run "dial turn" gallery --frames 40 --data-dir "$(fresh)" --click "$p/Buttons/Dial@5" \
    --touch "1@10:470,310;22:310,470"
has "^Text $p/Readouts/Dial \"turned 90.0 deg, swipe 0\.[1-9][0-9], zoom 0.0, touches 0\"$" "dial turn"
# Two fingers closing in are a zoom, and no turn.
run "dial pinch" gallery --frames 40 --data-dir "$(fresh)" --click "$p/Buttons/Dial@5" \
    --touch "1@10:470,310;22:390,310" --touch "2@10:150,310;22:230,310"
has "^Text $p/Readouts/Dial \"turned 0.0 deg, swipe 0.00, zoom 160.0, touches 0\"$" "dial pinch"
# A finger that went down on a button belongs to the UI, not to the dial.
run "dial under the UI" gallery --frames 40 --data-dir "$(fresh)" --click "$p/Buttons/Dial@5" \
    --touch "1@10:500,510;22:470,310"
has "^Text $p/Readouts/Dial \"turned 0.0 deg" "a touch taken by the UI"
# A finger on the dial while it is closed turns nothing; the back key closes the dial, not the gallery.
run "dial closed" gallery --frames 40 --data-dir "$(fresh)" --click "$p/Buttons/Dial@5" --keys escape@8 \
    --touch "1@12:470,310;22:310,470"
has "^Text $p/Readouts/Dial \"turned 0.0 deg" "dial closed"
has "^Button $p/Buttons/Dial " "the list is back after the dial"

# The export is byte-exact; an edited import changes the readout and the store.
data=$(fresh)
run "export" gallery --frames 5 --data-dir "$data" --export "$work/export.txt"
printf 'app:corsavo-widgets\nname:Corsavo\ncount:3\nratio:0.25\ntint:FF8000FF\non:true\n' >"$work/expected.txt"
cmp -s "$work/export.txt" "$work/expected.txt" || fail "export: $(cat -A "$work/export.txt")"
printf '\xef\xbb\xbfapp:corsavo-widgets\r\nname:Zorvik: the sequel\r\ncount:-12\r\nratio:1.5\r\ntint:3366cc\r\non:false\r\n' \
    >"$work/edited.txt"
run "edited import" gallery --frames 5 --data-dir "$data" --import "$work/edited.txt"
has "^Text $p/Readouts/Data \"Zorvik: the sequel, -12, 1.5, 3366CCFF, off\"$" "edited import"
has "^Text $p/Readouts/DataStatus \"imported " "import status"
# A broken line names the file, the line and the key, and changes nothing.
printf 'app:corsavo-widgets\nname:Broken\ncount:3\nratio:0.25\ntint:GG0000\non:true\n' >"$work/broken.txt"
expect_code 1 "broken import" gallery --frames 5 --data-dir "$data" --import "$work/broken.txt"
expect_line "$work/err" "broken.txt: line 5: tint: expected a colour" "broken import message"
run "store after the broken import" "$corsavo" --prefs --data-dir "$data"
has '^gallery/data/name = "Zorvik: the sequel"' "the broken import changed nothing"
expect_code 1 "missing import" gallery --frames 5 --data-dir "$data" --import "$work/none.txt"
expect_line "$work/err" "none.txt: No such file or directory" "missing import names the file"

# A 3 x 2 photo (top row red, green, blue; bottom row white, black, red)
# loaded with orientation 6 comes out 2 x 3 with the stored bottom left on top.
python3 - "$work" <<'PY'
import struct, sys, zlib
def png(w, h, rows):
    raw = b"".join(b"\0" + bytes(sum(r, [])) for r in rows)
    chunk = lambda t, d: struct.pack(">I", len(d)) + t + d + struct.pack(">I", zlib.crc32(t + d) & 0xFFFFFFFF)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))
R, G, B, W, K = [255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 255], [255, 255, 255, 255], [0, 0, 0, 255]
open(sys.argv[1] + "/photo.png", "wb").write(png(3, 2, [[R, G, B], [W, K, R]]))
huge = b"\x89PNG\r\n\x1a\n" + struct.pack(">I", 13) + b"IHDR" + struct.pack(">IIBBBBB", 100000, 100000, 8, 6, 0, 0, 0)
open(sys.argv[1] + "/huge.png", "wb").write(huge + b"\0" * 4)
PY
run "rotated picture" gallery --frames 5 --data-dir "$(fresh)" --picture "$work/photo.png@6" \
    --save-picture "$work/turned.png"
has "^Text $p/Readouts/Picture \"2 x 3 o6 FFFFFF FF0000 FF0000 0000FF\"$" "rotated picture"
size=$(python3 -c "import struct,sys; print('%d x %d' % struct.unpack('>II', open(sys.argv[1],'rb').read()[16:24]))" \
    "$work/turned.png")
[ "$size" = "2 x 3" ] || fail "saved picture is $size"
start=$(date +%s%N)
expect_code 1 "huge picture" gallery --frames 5 --data-dir "$(fresh)" --picture "$work/huge.png"
took=$((($(date +%s%N) - start) / 1000000))
expect_line "$work/err" "huge.png: the picture declares 100000 x 100000 pixels" "huge picture message"
[ "$took" -lt 5000 ] || fail "the huge header took $took ms to refuse"

# A stored order shows; Up moves a row and saves the new order.
data=$(fresh)
run "stored order" gallery --frames 5 --data-dir "$data" --pref gallery/order=3,2,1,0
has "^Text $p/Readouts/Order \"Dinghy, Compass, Buoy, Anchor \(3,2,1,0\)\"$" "stored order"
run "order up" gallery --frames 20 --data-dir "$data" --click "$p/Buttons/Order@4" \
    --click "$p/OrderPanel/Row3/Up@10"
has "^Text $p/OrderPanel/Row2/Label \"Anchor\"$" "the row moved up"
run "order kept" "$corsavo" --prefs --data-dir "$data"
has '^gallery/order = "2,3,1,0"' "the new order is stored"

run "graph" gallery --frames 3 --data-dir "$(fresh)"
has "^Text $p/Readouts/Graph \"A -> B -> C; C to A: no path\"$" "graph readout"

# Bad values name the flag and exit 2.
for bad in "--touch=1@5" "--touch=x@1:1,1" "--picture=a.png@9" "--export=" "--import"; do
    "$corsavo" --headless "$bad" >"$work/out" 2>&1
    got=$?
    flag=${bad%%=*}
    [ "$got" -eq 2 ] && grep -q -- "$flag" "$work/out" || fail "$bad: exit $got, $(head -1 "$work/out")"
done

[ "$failures" -eq 0 ] && echo "widget tools: all checks passed"
exit $((failures > 0))
