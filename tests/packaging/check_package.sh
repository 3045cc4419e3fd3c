#!/usr/bin/env bash
# Builds the Debian package from a Release build without sanitizers in its own
# build directory (kept between runs, so a rerun only rebuilds what changed),
# then checks the control fields, the file list and every packaged file.
# The build runs CMAKE_BUILD_PARALLEL_LEVEL jobs, or CTEST_PARALLEL_LEVEL.
# Usage: check_package.sh SOURCE_DIR PACKAGE_BUILD_DIR VERSION APP_ID WEB_ADDRESS [COMPILER_LAUNCHER]
set -euo pipefail
. "$(dirname "$0")/tree_checks.sh"

source_dir="$1" build="$2" version="$3" app_id="$4" web_address="$5" launcher="${6:-}"
need_tool dpkg-deb dpkg
need_tool dpkg-shlibdeps dpkg-dev

configure=(-S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr
    -DKELVANE_SANITIZE=OFF -DKELVANE_BUILD_TESTS=OFF -DKELVANE_BUILD_TOOLS=OFF -DKELVANE_FUZZ=OFF
    -DKELVANE_WEB_ADDRESS="$web_address")
[ -n "$launcher" ] && configure+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
cmake "${configure[@]}" >/dev/null
# As many jobs as the caller gives builds, or else tests: on a machine shared
# with other builds, ninja's default takes every core and more.
jobs="${CMAKE_BUILD_PARALLEL_LEVEL:-${CTEST_PARALLEL_LEVEL:-}}"
cmake --build "$build" ${jobs:+--parallel "$jobs"}
rm -f "$build"/kelvane_*.deb
(cd "$build" && cpack -G DEB >/dev/null)

arch="$(dpkg --print-architecture)"
deb="$build/kelvane_${version}_${arch}.deb"
[ -f "$deb" ] || fail "cpack made no $deb"

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = kelvane ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)'"
[[ "$(field Maintainer)" == "Kelvane developers <"*"@"*">" ]] || fail "Maintainer is '$(field Maintainer)'"
for name in Section Priority Homepage; do
    [ -n "$(field "$name")" ] || fail "no $name field"
done
depends="$(field Depends)"
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6xml6; do
    [[ ", $depends," == *", $library "* ]] || fail "Depends lacks $library (from the program's libraries): $depends"
done
[[ "$depends" != *libasan* && "$depends" != *libubsan* ]] || fail "package built with sanitizers: $depends"
description="$(field Description)"
[ "$(printf '%s\n' "$description" | wc -l)" -ge 3 ] || fail "no long description: $description"
long_line="$(printf '%s\n' "$description" | awk 'length > 80' | head -n1)"
[ -z "$long_line" ] || fail "description line over 80 columns: $long_line"

contents="$(dpkg-deb --contents "$deb" | awk '{print $NF}')"
outside="$(printf '%s\n' "$contents" | grep -v '^\./usr/' | grep -vx '\./' || true)"
[ -z "$outside" ] || fail "files outside /usr: $outside"
for path in ./usr/bin/kelvane ./usr/share/applications/$app_id.desktop \
            ./usr/share/metainfo/$app_id.metainfo.xml ./usr/share/man/man1/kelvane.1.gz \
            ./usr/share/doc/kelvane/copyright ./usr/share/kelvane/translations/Kelvane_de.qm \
            ./usr/share/icons/hicolor/scalable/apps/kelvane.svg; do
    printf '%s\n' "$contents" | grep -qxF "$path" || fail "package lacks $path"
done

unpacked="$(mktemp -d)"
trap 'rm -rf "$unpacked"' EXIT
dpkg-deb -x "$deb" "$unpacked"
check_tree "$unpacked/usr" "$app_id"
echo "package $deb complete and valid"
