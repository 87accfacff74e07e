#!/usr/bin/env bash
# The install: `cmake --install` into a staging folder (DESTDIR) puts every file
# in its place and nothing else, the desktop entry and metainfo validate, and the
# installed binary runs headless from an empty folder on its installed assets.
# The data files install compact and the sounds as Ogg Vorbis.
# usage: install_test.sh BUILD_DIR APP_ID VERSION
# shellcheck source=tests/cli/lib.sh
source "$(dirname "$0")/lib.sh"
build=$1
app_id=$2
version=$3

stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >"$work/install.log" 2>&1 ||
    { fail "cmake --install failed:"; cat "$work/install.log"; }
usr=$stage/usr

for file in bin/corsavo share/corsavo/scenes/Start.json share/corsavo/sounds/shot.ogg \
    share/corsavo/fonts/OpenSans-Regular.ttf share/corsavo/fonts/OpenSans-LICENSE-Apache-2.0.txt \
    share/corsavo/fonts/Sarabun-OFL.txt share/corsavo/fonts/LuckiestGuy-LICENSE-Apache-2.0.txt \
    "share/applications/$app_id.desktop" "share/metainfo/$app_id.metainfo.xml" \
    "share/icons/hicolor/scalable/apps/$app_id.svg" share/man/man6/corsavo.6.gz share/doc/corsavo/copyright; do
    [ -f "$usr/$file" ] || fail "not installed: /usr/$file"
done
[ -x "$usr/bin/corsavo" ] || fail "/usr/bin/corsavo is not executable"
gzip -t "$usr/share/man/man6/corsavo.6.gz" 2>/dev/null || fail "the man page is not gzip-compressed"
for size in 64 256; do
    png="$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    # A PNG's width and height are the big-endian words at bytes 16 and 20.
    read -r -a header < <(od -An -tu1 -j16 -N8 "$png" 2>/dev/null)
    w=$(((header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3]))
    h=$(((header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7]))
    [ "$w" -eq "$size" ] && [ "$h" -eq "$size" ] || fail "$png: ${w}x${h}, wanted ${size}x${size}"
done
# The sounds as Ogg Vorbis only, and every data file the checked-in one's data,
# compact: no indentation, no line breaks; the scenes and templates compressed too.
wavs=$(find "$usr/share/corsavo" -name '*.wav')
[ -z "$wavs" ] || fail "WAV files installed: $wavs"
python3 - "$(dirname "$0")/../../assets" "$usr/share/corsavo" >"$work/out" 2>&1 <<'EOF' ||
import gzip, json, pathlib, sys
source, installed = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
problems = []
files = sorted(source.rglob("*.json"))
for file in files:
    relative = file.relative_to(source)
    copy = installed / relative
    if not copy.is_file():
        problems.append(f"{relative}: not installed")
        continue
    data = copy.read_bytes()
    compressed = data[:2] == b"\x1f\x8b"
    if compressed != (relative.parts[0] in ("scenes", "templates")):
        problems.append(f"{relative}: installed {'compressed' if compressed else 'uncompressed'}")
    text = (gzip.decompress(data) if compressed else data).decode("utf-8")
    if "\n" in text:
        problems.append(f"{relative}: installed with line breaks")
    # Pairs in order: the same keys in the same order, not just equal objects.
    if json.loads(text, object_pairs_hook=list) != json.loads(file.read_text(encoding="utf-8"), object_pairs_hook=list):
        problems.append(f"{relative}: installed with other data than the checked-in file")
if not files:
    problems.append("no data files found in the checkout")
print("\n".join(problems))
sys.exit(1 if problems else 0)
EOF
    { fail "the installed data files:"; cat "$work/out"; }

# Only the game: no tools, tests or benchmarks.
extra=$(cd "$usr/bin" && ls | grep -v -x corsavo)
[ -z "$extra" ] || fail "more than the game in /usr/bin: $extra"
found=$(find "$stage" -name '*_tests' -o -name '*_bench' -o -name 'make_sounds' -o -name 'render_icon' \
    -o -name 'check_levels' -o -name 'solve_levels' -o -name 'draw_levels' -o -name 'compact_json')
[ -z "$found" ] || fail "tools or tests installed: $found"
outside=$(cd "$stage" && find . -mindepth 1 -maxdepth 1 ! -name usr)
[ -z "$outside" ] || fail "installed outside /usr: $outside"

desktop-file-validate "$usr/share/applications/$app_id.desktop" >"$work/out" 2>&1 ||
    { fail "desktop-file-validate:"; cat "$work/out"; }
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml" >"$work/out" 2>&1 ||
    { fail "appstreamcli validate:"; cat "$work/out"; }
grep -q -F "<release version=\"$version\"" "$usr/share/metainfo/$app_id.metainfo.xml" ||
    fail "the metainfo lists no release $version"

# The installed game, started from an empty folder, finds its installed data.
empty=$work/empty
mkdir -p "$empty"
(cd "$empty" && "$usr/bin/corsavo" --headless --frames 3 --screenshot s.png --data-dir "$work/data") \
    >"$work/out" 2>&1 || { fail "the installed game failed:"; cat "$work/out"; }
[ -s "$empty/s.png" ] || fail "the installed game wrote no screenshot"
grep -q -F "assets: $usr/share/corsavo (installed), generated files: $usr/share/corsavo" "$work/data/corsavo.log" ||
    { fail "the installed game did not take its assets from $usr/share/corsavo:"; grep assets "$work/data/corsavo.log"; }
# The largest level scene, compressed, plays from the install with no error.
(cd "$empty" && "$usr/bin/corsavo" --headless --frames 3 --scene Level015 --data-dir "$work/data") \
    >"$work/out" 2>&1 || { fail "the installed game failed in Level015:"; cat "$work/out"; }
! grep -q "error" "$work/out" || { fail "the installed Level015 logged an error:"; cat "$work/out"; }
[ "$("$usr/bin/corsavo" --version)" = "corsavo $version" ] || fail "the installed --version is not corsavo $version"

# --assets comes first; the generated sounds are still the installed ones.
cp -r "$usr/share/corsavo" "$work/own"
rm -rf "$work/own/sounds" "$work/data"
(cd "$empty" && "$usr/bin/corsavo" --headless --frames 3 --data-dir "$work/data" --assets "$work/own") \
    >"$work/out" 2>&1 || { fail "the installed game with --assets failed:"; cat "$work/out"; }
grep -q -F "assets: $work/own (--assets), generated files: $usr/share/corsavo" "$work/data/corsavo.log" ||
    { fail "--assets did not come first:"; grep assets "$work/data/corsavo.log"; }
"$usr/bin/corsavo" --headless --frames 3 --data-dir "$work/data" --assets "$work/none" >"$work/out" 2>&1
code=$?
[ "$code" -eq 1 ] && grep -q -F -x "corsavo: --assets: \"$work/none\" is not a folder" "$work/out" ||
    { fail "--assets without a folder: exit $code, wanted 1 and one clear line:"; cat "$work/out"; }

if [ "$failures" -eq 0 ]; then echo "install: all passed"; else echo "install: $failures failed"; fi
[ "$failures" -eq 0 ]
