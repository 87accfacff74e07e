# shellcheck shell=bash
# Shared helpers for scripts/play, scripts/test and .ci/run. Source it; do not run it.

# The checkout's root, found from this file's own location.
CORSAVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Prints the packages listed in FILE, one per line, without comments or blanks.
corsavo_read_packages() {
    local line
    while IFS= read -r line || [[ -n "$line" ]]; do
        line="${line%%#*}"
        line="${line//[[:space:]]/}"
        [[ -n "$line" ]] && printf '%s\n' "$line"
    done <"$1"
    return 0
}

# Succeeds when the Debian package NAME is installed.
corsavo_package_installed() {
    # One status line per architecture of the package; any installed one counts.
    # Captured first: grep -q on a pipe could end dpkg-query early under pipefail.
    local status
    status="$(dpkg-query -W -f='${Status}\n' "$1" 2>/dev/null)" || return 1
    grep -qx 'install ok installed' <<<"$status"
}

# ensure_packages
# Installs the packages from scripts/packages.txt (or $CORSAVO_PACKAGES_FILE) that are not
# installed yet: directly as root, else through sudo when it exists. Otherwise
# prints the command to run and exits 1. Prints nothing when none is missing.
ensure_packages() {
    local file="${CORSAVO_PACKAGES_FILE:-$CORSAVO_ROOT/scripts/packages.txt}"
    local -a wanted=() missing=()
    local pkg

    if [[ ! -r "$file" ]]; then
        echo "error: cannot read package list $file" >&2
        exit 1
    fi
    mapfile -t wanted < <(corsavo_read_packages "$file")
    for pkg in "${wanted[@]}"; do
        corsavo_package_installed "$pkg" || missing+=("$pkg")
    done
    ((${#missing[@]} == 0)) && return 0

    local -a sudo=()
    if [[ "$(id -u)" != 0 ]]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "Missing system packages: ${missing[*]}" >&2
            echo "There is no sudo here; install them as root with:" >&2
            echo "  su -c 'apt-get install -y ${missing[*]}'" >&2
            exit 1
        fi
    fi

    echo "Installing missing system packages: ${missing[*]}" >&2
    if ! "${sudo[@]}" apt-get update; then
        echo "warning: apt-get update failed; trying the install anyway" >&2
    fi
    # Through env: sudo resets the environment, and a prompt must not stop the install.
    if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"; then
        echo "error: installing the packages failed. Install them with:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi

    local -a still=()
    for pkg in "${missing[@]}"; do
        corsavo_package_installed "$pkg" || still+=("$pkg")
    done
    if ((${#still[@]} > 0)); then
        echo "error: still not installed: ${still[*]}" >&2
        exit 1
    fi
}

# configure_and_build DIR [cmake args...]
# Configures DIR with Ninja when it has no CMake cache yet or when the cmake
# arguments differ from its last configure (recorded in DIR/.corsavo-configure-args;
# a changed configure starts from a fresh cache so dropped options do not linger),
# then builds it incrementally. A relative DIR is taken from the checkout's root.
configure_and_build() {
    local dir="$1"
    shift
    [[ "$dir" = /* ]] || dir="$CORSAVO_ROOT/$dir"

    local -a args=(-S "$CORSAVO_ROOT" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@")
    local stamp="$dir/.corsavo-configure-args"
    local wanted
    wanted="$(printf '%q\n' "${args[@]}")"

    if [[ ! -f "$dir/CMakeCache.txt" || ! -f "$stamp" || "$(<"$stamp")" != "$wanted" ]]; then
        local -a fresh=()
        [[ -f "$dir/CMakeCache.txt" ]] && fresh=(--fresh)
        rm -f "$stamp"
        cmake "${fresh[@]}" "${args[@]}" || return
        printf '%s\n' "$wanted" >"$stamp"
    fi
    cmake --build "$dir" --parallel
}
