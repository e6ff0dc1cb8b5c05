# Shared by scripts/run and scripts/test: install what is missing, then build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${B2B_BUILD_DIR:-$ROOT/build}"

# install_packages [list ...]: the packages named in the lists (scripts/packages.txt by default).
install_packages() {
    local missing=()
    [ $# -gt 0 ] || set -- "$ROOT/scripts/packages.txt"
    for p in $(cat "$@"); do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ ${#missing[@]} -gt 0 ]; then
        echo "Installing: ${missing[*]}"
        local sudo=""
        [ "$(id -u)" -ne 0 ] && sudo="sudo"
        $sudo apt-get update -qq
        DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

# build [target ...]: everything when no target is named.
build() {
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    if [ $# -gt 0 ]; then
        cmake --build "$BUILD" -j"$(nproc)" --target "$@"
    else
        cmake --build "$BUILD" -j"$(nproc)"
    fi
}
