#!/bin/sh
# Builds the .deb (a release build of the programs only, kept in WORK so a rerun is
# incremental), unpacks it into a scratch root and checks that the unpacked game has its
# files, menu entry, icons and metainfo, finds its assets there and keeps its save under the
# XDG data folder. HS_PACKAGE_DEB=FILE checks a package built already (./setup.sh package).
# usage: package_install.sh SOURCE_DIR WORK_DIR
set -eu
src=$1
work=$2

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

deb=${HS_PACKAGE_DEB:-}
if [ -z "$deb" ]; then
    build=$work/build
    mkdir -p "$work"
    log=$work/build.log
    {
        cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DHS_BUILD_TESTS=OFF \
            -DHS_BUILD_BENCHMARKS=OFF && cmake --build "$build" -j 4
    } >"$log" 2>&1 || fail "the release build failed (log: $log): $(tail -n 30 "$log")"
    rm -f "$build"/hoardspire_*.deb
    (cd "$build" && cpack -G DEB) >"$log" 2>&1 || fail "cpack failed in $build: $(tail -n 30 "$log")"
    deb=$(ls "$build"/hoardspire_*.deb)
fi
[ -f "$deb" ] || fail "no package at $deb"
echo "package: $deb"

info=$(dpkg-deb --info "$deb")
printf '%s\n' "$info" | grep -q '^ Section: games$' || fail "the package is not in section games: $info"
depends=$(printf '%s\n' "$info" | sed -n 's/^ Depends: //p')
for dep in libc6 libsdl2-2.0-0 libsqlite3-0 fonts-noto-cjk; do
    printf '%s\n' "$depends" | grep -q "$dep" || fail "Depends lacks $dep: $depends"
done

root=$work/root
rm -rf "$root" "$work/run"
mkdir -p "$root" "$work/run/home" "$work/run/data"
dpkg-deb -x "$deb" "$root"

assets=usr/share/games/hoardspire
for f in usr/games/hoardspire usr/games/hoardspire-console usr/games/hoardspire-scripts \
    $assets/settings.ini $assets/script/weapon $assets/script/eng/weapon $assets/layouts/game_frame.xml \
    usr/share/applications/org.hoardspire.Hoardspire.desktop \
    usr/share/metainfo/org.hoardspire.Hoardspire.metainfo.xml \
    usr/share/icons/hicolor/scalable/apps/hoardspire.svg; do
    [ -s "$root/$f" ] || fail "$f is missing or empty"
done
leftovers=$(find "$root" -name CMakeFiles -o -name '*.cmake' -o -name '*.in')
[ -z "$leftovers" ] || fail "build files were packed: $leftovers"
for f in usr/games/hoardspire usr/games/hoardspire-console usr/games/hoardspire-scripts; do
    [ -x "$root/$f" ] || fail "$f is not executable"
done
for size in 16 32 48 64 128 256 512; do
    png=usr/share/icons/hicolor/${size}x$size/apps/hoardspire.png
    [ -f "$root/$png" ] || fail "$png is missing"
    file "$root/$png" | grep -q "PNG image data, $size x $size" || fail "$png: $(file -b "$root/$png")"
done
grep -q '^Icon=hoardspire$' "$root/usr/share/applications/org.hoardspire.Hoardspire.desktop" ||
    fail "the menu entry does not name the icon hoardspire"
grep -q '^Exec=/usr/games/hoardspire$' "$root/usr/share/applications/org.hoardspire.Hoardspire.desktop" ||
    fail "the menu entry does not start /usr/games/hoardspire"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/org.hoardspire.Hoardspire.desktop" ||
        fail "desktop-file-validate refuses the menu entry"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/org.hoardspire.Hoardspire.metainfo.xml" >/dev/null ||
        fail "appstreamcli refuses the metainfo: $(appstreamcli validate --no-net "$root/usr/share/metainfo/org.hoardspire.Hoardspire.metainfo.xml")"
fi

# The unpacked programs run with nothing pointing them at the build tree; the folder they
# run in is empty, so only the asset search can find the shipped files.
cd "$work/run"
unset HS_ASSETS_DIR DISPLAY WAYLAND_DISPLAY XDG_DATA_HOME XDG_CACHE_HOME
export HOME="$work/run/home"
# The modders' tool reads every shipped script with the shipped key, from the packed folder.
out=$("$root/usr/games/hoardspire-scripts" check 2>&1) || fail "the installed hoardspire-scripts check failed: $out"
printf '%s\n' "$out" | grep -q "^$root/$assets/script/weapon:" ||
    fail "hoardspire-scripts did not read the packed assets: $out"

printf 'get data.m_iDay\nexpect data.m_iDay == 1\n' >day.txt
out=$("$root/usr/games/hoardspire-console" --data-dir "$work/run/data" day.txt 2>&1) ||
    fail "the installed console failed: $out"
printf '%s\n' "$out" | grep -qx '1' || fail "the installed console printed no day: $out"
[ -n "$(ls -A "$work/run/data")" ] || fail "the installed console saved nothing in --data-dir"

out=$("$root/usr/games/hoardspire" --screenshot "$work/run/shot.png" --after 1 2>&1) ||
    fail "the installed game failed to draw a picture: $out"
file "$work/run/shot.png" | grep -q 'PNG image data' || fail "no picture: $out"
[ -f "$HOME/.local/share/hoardspire/hoardspire.db" ] ||
    fail "the installed game kept no save under the XDG data folder: $(find "$HOME" -type f)"
[ -z "$(find "$root" -name "*.db*")" ] || fail "the game wrote a save next to itself: $(find "$root" -name "*.db*")"
echo "ok: the unpacked package has its files and runs from $root"
