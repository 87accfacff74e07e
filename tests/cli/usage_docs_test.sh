#!/usr/bin/env bash
# --help, the README's command-line tables and the man page list the same flags,
# each with the same argument and in the same group (for players, for developers).
# usage: usage_docs_test.sh CORSAVO README MAN_PAGE
# shellcheck source=tests/cli/lib.sh
source "$(dirname "$0")/lib.sh"
corsavo=$1
readme=$2
man_page=$3

# Each prints "GROUP<TAB>FLAGS" lines, such as "players	--size WxH" or "players	-h, --help".
"$corsavo" --help >"$work/help" || fail "--help exited $?"
awk '/^For [a-z]+:$/ { group = substr($2, 1, length($2) - 1); next }
     group != "" && /^  -/ { sub(/^  /, ""); sub(/  .*/, ""); print group "\t" $0 }' "$work/help" >"$work/from_help"
awk '/^## / { inside = ($0 == "## Command line"); group = ""; next }
     inside && /^### For / { group = $3; next }
     inside && group != "" && /^\| `/ { split($0, cells, " \\| "); flag = substr(cells[1], 3); gsub(/`/, "", flag)
                                        print group "\t" flag }' "$readme" >"$work/from_readme"
awk '/^\.SS "For / { group = $3; gsub(/"/, "", group); next }
     /^\.SH/ { group = "" }
     group != "" && /^\.TP$/ { getline; gsub(/\\f[BIR]/, ""); gsub(/\\-/, "-"); print group "\t" $0 }' \
    "$man_page" >"$work/from_man"

for source in help readme man; do
    [ -s "$work/from_$source" ] || fail "no flags read from the $source"
    sort "$work/from_$source" -o "$work/from_$source"
done
grep -q -P '^players\t--version$' "$work/from_help" || fail "--help lists no --version for players"
grep -q -P '^developers\t--headless$' "$work/from_help" || fail "--help lists no --headless for developers"
diff -u "$work/from_readme" "$work/from_help" >"$work/diff" ||
    { fail "README (-) and --help (+) differ:"; cat "$work/diff"; }
diff -u "$work/from_readme" "$work/from_man" >"$work/diff" ||
    { fail "README (-) and the man page (+) differ:"; cat "$work/diff"; }

# The version a player is told is the one the app runs as.
version=$("$corsavo" --version) || fail "--version exited $?"
[[ "$version" =~ ^corsavo\ [0-9]+\.[0-9]+\.[0-9]+$ ]] || fail "--version printed \"$version\""
grep -q -F "\"corsavo ${version#corsavo }\"" "$man_page" || fail "the man page does not name ${version}"

if [ "$failures" -eq 0 ]; then echo "usage docs: all passed"; else echo "usage docs: $failures failed"; fi
[ "$failures" -eq 0 ]
