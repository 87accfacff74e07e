# shellcheck shell=bash
# The start every command-line test shares. Source it first thing:
#   source "$(dirname "$0")/lib.sh"
# It gives `work`, a scratch folder removed on exit, `failures`, the count of
# failed checks, and `fail MESSAGE...`, which prints the message and counts it.
# A test ends with: exit $((failures > 0))
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
