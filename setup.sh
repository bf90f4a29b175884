#!/usr/bin/env bash
# Installs what Hoardspire needs on Debian 12, builds it, and then plays or tests.
#
#   ./setup.sh play [GAME OPTIONS]   install, build (release) and start the game
#   ./setup.sh test                  install, build (sanitized debug) and run every test
#   ./setup.sh build [PRESET]        install and build only (debug, release, release-pgo or ci)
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
    if [[ $preset == release-pgo ]]; then
        build_pgo
        return
    fi
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$(nproc)"
}

# The release build, compiled a second time with the counts of a short simulator run (a
# greedy and a casual player, a game day each), which makes the frame about a tenth quicker.
build_pgo() {
    local dir=build/release-pgo
    rm -rf "$dir/pgo-profile"
    cmake --preset release-pgo -DHS_PGO=generate >/dev/null
    cmake --build --preset release-pgo -j "$(nproc)" --target hoardspire-sim hs_assets
    local out
    out=$(mktemp -d)
    "$dir/bin/hoardspire-sim" --policy greedy,casual --days 1 --seeds 1 --out "$out" --no-progress --no-report
    rm -rf "$out"
    cmake --preset release-pgo -DHS_PGO=use >/dev/null
    cmake --build --preset release-pgo -j "$(nproc)"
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
        echo "usage: $0 play [options] | test | build [debug|release|release-pgo|ci] | package" >&2
        exit 2
        ;;
esac
