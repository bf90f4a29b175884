#!/usr/bin/env bash
# Installs what Hoardspire needs on Debian 12, builds it, and then plays or tests.
#
#   ./setup.sh play [GAME OPTIONS]   install, build (release) and start the game
#   ./setup.sh test                  install, build (sanitized debug) and run every test
#   ./setup.sh build [PRESET]        install and build only (debug, release or ci)
#   ./setup.sh package               install, build (release) and make the .deb with CPack
set -euo pipefail
cd "$(dirname "$0")"

install_packages() {
    local missing=()
    while read -r pkg; do
        [[ -z "$pkg" || "$pkg" == \#* ]] && continue
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$pkg")
        fi
    done < tools/debian-packages.txt
    if ((${#missing[@]} == 0)); then
        return 0
    fi
    echo "Installing Debian packages: ${missing[*]}"
    local sudo=()
    if [[ $(id -u) -ne 0 ]]; then
        sudo=(sudo)
    fi
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q "${missing[@]}"
}

build() {
    local preset=$1
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
}

cmd=${1:-play}
shift || true
case "$cmd" in
    play)
        install_packages
        build release
        exec build/release/bin/hoardspire "$@"
        ;;
    test)
        install_packages
        build ci
        ctest --preset ci -j "$(nproc)" "$@"
        ;;
    package)
        install_packages
        build release
        rm -f build/release/hoardspire_*.deb
        (cd build/release && cpack -G DEB)
        deb=$(ls build/release/hoardspire_*.deb)
        echo "Built $deb; install it with: sudo apt install ./$deb"
        ;;
    build)
        install_packages
        build "${1:-debug}"
        ;;
    *)
        echo "usage: $0 play [options] | test | build [debug|release|ci] | package" >&2
        exit 2
        ;;
esac
