#!/usr/bin/env bash
# The Debian packages `cpack` makes from the build tree: the five packages,
# what each holds, their control fields, lintian's errors, and an install
# into a scratch root whose Orbelin runs on its vboard with its own library
# and module.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?BUILD_DIR: the build tree to package}"
: "${PROJECT_VERSION:?}" "${PACKAGE_LIBDIR:?PACKAGE_LIBDIR: the library directory under /usr}"
BIN_DIR=/nonexistent ARTIFACT_DIR=${ARTIFACT_DIR:-/tmp}
source "$here/../e2e/lib.sh"

cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 || fail "cpack failed"
arch=$(dpkg --print-architecture)
lib=usr/$PACKAGE_LIBDIR
version=$PROJECT_VERSION

# package|files it must hold|what its Depends must name
table=(
  "libquasel1|$lib/libQuasel.so.1 usr/share/quasel/Quasel.atf|libbrantor1 (= $version)|libc6 "
  "libbrantor1|$lib/libBrantor.so.1|libc6 "
  "libquasel-dev|usr/include/quasel/lcd_api.h usr/include/quasel/brantor.h $lib/libQuasel.so $lib/libBrantor.so
   $lib/pkgconfig/quasel.pc $lib/pkgconfig/brantor.pc $lib/cmake/Quasel/QuaselConfig.cmake
   $lib/cmake/Quasel/QuaselConfigVersion.cmake|libquasel1 (= $version)|libbrantor1 (= $version)"
  "orbelin|usr/bin/Orbelin usr/share/applications/orbelin.desktop usr/share/icons/hicolor/32x32/apps/orbelin.png
   usr/share/icons/hicolor/16x16/apps/orbelin.png usr/share/man/man1/Orbelin.1.gz|libquasel1 (= $version)|libqt6widgets6 |qt6-qpa-plugins"
  "vboard|usr/bin/vboard $lib/vboard/vboard-drawing.so usr/share/man/man1/vboard.1.gz|libqt6gui6 |zlib1g "
)

debs=()
all_files="$WORK/all-files"
: >"$all_files"
for row in "${table[@]}"; do
  IFS='|' read -r package files depends <<<"$row"
  deb="$WORK/pkg/${package}_${version}_${arch}.deb"
  [[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$WORK/pkg")"
  debs+=("$deb")
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')
  for f in $files usr/share/doc/$package/copyright usr/share/doc/$package/changelog.gz; do
    grep -qx "$f" <<<"$contents" || fail "$package lacks $f; it holds: $contents"
  done
  grep -v '/$' <<<"$contents" >>"$all_files"
  for field in Package:$package Version:$version Architecture:$arch; do
    [[ $(dpkg-deb -f "$deb" "${field%%:*}") == "${field#*:}" ]] || fail "$package: ${field%%:*} is $(dpkg-deb -f "$deb" "${field%%:*}")"
  done
  deps=$(dpkg-deb -f "$deb" Depends)
  IFS='|' read -ra wanted <<<"$depends"
  for d in "${wanted[@]}"; do
    [[ ", $deps" == *", $d"* ]] || fail "$package: Depends has no '$d': $deps"
  done
done
[[ $(ls "$WORK/pkg"/*.deb | wc -l) -eq ${#table[@]} ]] || fail "unexpected packages: $(ls "$WORK/pkg")"
dupes=$(sort "$all_files" | uniq -d)
[[ -z $dupes ]] || fail "files in more than one package: $dupes"
! grep -q '^usr/local/' "$all_files" || fail "files under /usr/local: $(grep '^usr/local/' "$all_files")"
shlibs=$(dpkg-deb --ctrl-tarfile "$WORK/pkg/libquasel1_${version}_${arch}.deb" | tar -xO ./shlibs)
[[ $shlibs == "libQuasel 1 libquasel1 (>= $version)" ]] || fail "libquasel1 shlibs: $shlibs"

if command -v lintian >/dev/null; then
  note "lintian"
  lintian --fail-on error --tag-display-limit 0 "${debs[@]}" >"$WORK/lintian.log" 2>&1 \
    || fail "lintian: $(cat "$WORK/lintian.log")"
  cat "$WORK/lintian.log"
fi

root="$WORK/root"
if [[ $(id -u) -eq 0 ]]; then
  note "dpkg --root"
  mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
  touch "$root/var/lib/dpkg/status"
  # Maintainer scripts run outside the scratch root: the host's linker cache is not touched.
  mkdir "$WORK/stub"
  printf '#!/bin/sh\nexit 0\n' >"$WORK/stub/ldconfig"
  chmod +x "$WORK/stub/ldconfig"
  PATH="$WORK/stub:$PATH" dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null \
    -i "${debs[@]}" >"$WORK/dpkg.log" 2>&1 || fail "dpkg -i failed"
  # Only packages from outside this set may be missing.
  missing=$(sed -n 's/^  Package \(.*\) is not installed\.$/\1/p' "$WORK/dpkg.log" | sort -u)
  for p in $missing; do
    for row in "${table[@]}"; do
      [[ $p != "${row%%|*}" ]] || fail "dpkg: $p, one of these packages, counts as missing"
    done
  done
else
  note "no root: the packages are unpacked with dpkg-deb -x"
  for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
fi

note "the installed Orbelin"
for exe in usr/bin/Orbelin usr/bin/vboard "$lib/vboard/vboard-drawing.so" "$lib/libQuasel.so.1"; do
  ! readelf -d "$root/$exe" | grep -q 'R.*PATH' || fail "$exe carries a library search path"
done
# The scratch root's library directory stands in for the system's.
export LD_LIBRARY_PATH="$root/$lib"
libs=$(ldd "$root/usr/bin/Orbelin")
grep -qF "libQuasel.so.1 => $root/$lib/libQuasel.so.1" <<<"$libs" || fail "Orbelin does not use the packaged Quasel: $libs"
BIN_DIR="$root/usr/bin"
ORBELIN="$root/usr/bin/Orbelin"
start_x
start_board
orbelin_alone_shows_clock LD_LIBRARY_PATH="$LD_LIBRARY_PATH"
echo "PASS: package"
