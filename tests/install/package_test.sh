#!/usr/bin/env bash
# The Debian packages `cpack` makes from the build tree: the seven packages and
# their -dbgsym packages, what each holds, their control fields and control
# files, lintian at its most pedantic, the symbols check failing on a changed
# library, and an install into a scratch root whose Orbelin runs on its vboard
# with its own library and module (and whose removal leaves nothing behind).
# PACKAGE_HARDENED=ON: the tree was built with dpkg-buildflags (the deb preset).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?BUILD_DIR: the build tree to package}"
: "${PROJECT_VERSION:?}" "${PACKAGE_LIBDIR:?PACKAGE_LIBDIR: the library directory under /usr}"
PACKAGE_HARDENED=${PACKAGE_HARDENED:-OFF}
BIN_DIR=/nonexistent ARTIFACT_DIR=${ARTIFACT_DIR:-/tmp}
source "$here/../support/script_lib.sh"

cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 || fail "cpack failed"
arch=$(dpkg --print-architecture)
lib=usr/$PACKAGE_LIBDIR
version=$PROJECT_VERSION

icons=usr/share/icons/hicolor
# package|architecture|Multi-Arch|files it must hold|what its Depends must name
table=(
  "libquasel1|$arch|same|$lib/libQuasel.so.1|libquasel-data (= $version)|libbrantor1 (= $version)|libc6 "
  "libquasel-data|all|foreign|usr/share/quasel/Quasel.atf"
  "libbrantor1|$arch|same|$lib/libBrantor.so.1|libc6 "
  "libquasel-dev|$arch|same|usr/include/quasel/lcd_api.h usr/include/quasel/brantor.h $lib/libQuasel.so $lib/libBrantor.so
   $lib/pkgconfig/quasel.pc $lib/pkgconfig/brantor.pc $lib/cmake/Quasel/QuaselConfig.cmake
   $lib/cmake/Quasel/QuaselConfigVersion.cmake $lib/libQuasel.a $lib/libBrantor.a
   usr/share/man/man3/quasel.3.gz usr/share/man/man3/ATF_LCDPuts.3.gz
   usr/share/doc/libquasel-dev/examples/hello/hello.c usr/share/doc/libquasel-dev/README
   usr/share/doc/libquasel-dev/NEWS.gz usr/include/quasel/quasel_version.h usr/include/quasel/brantor_version.h|libquasel1 (= $version)|libbrantor1 (= $version)"
  "orbelin|$arch|no|usr/bin/Orbelin usr/share/applications/orbelin.desktop $icons/16x16/apps/orbelin.png
   $icons/32x32/apps/orbelin.png $icons/48x48/apps/orbelin.png $icons/64x64/apps/orbelin.png
   $icons/128x128/apps/orbelin.png usr/share/man/man1/Orbelin.1.gz|libquasel1 (= $version)|libqt6widgets6 |qt6-qpa-plugins"
  "vboard|$arch|no|usr/bin/vboard $lib/vboard/vboard-drawing.so usr/share/man/man1/vboard.1.gz|libqt6gui6 |zlib1g "
  "brantor-boards|$arch|no|usr/bin/brantor-boards usr/share/man/man1/brantor-boards.1.gz usr/share/man/man5/boards.conf.5.gz|libc6 "
)
# The debug symbols of the packages with programs or libraries.
dbgsym=(libquasel1 libbrantor1 orbelin vboard brantor-boards)

debs=()
all_files="$WORK/all-files"
summaries="$WORK/summaries"
: >"$all_files"
: >"$summaries"
for row in "${table[@]}"; do
  IFS='|' read -r package package_arch multiarch files depends <<<"$row"
  # The libraries can be Multi-Arch only from the multiarch directory.
  [[ $multiarch != same || $PACKAGE_LIBDIR == lib/*-* ]] || multiarch=no
  deb="$WORK/pkg/${package}_${version}_${package_arch}.deb"
  [[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$WORK/pkg")"
  debs+=("$deb")
  contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')
  for f in $files usr/share/doc/$package/copyright usr/share/doc/$package/changelog.gz; do
    grep -qx "$f" <<<"$contents" || fail "$package lacks $f; it holds: $contents"
  done
  grep -v '/$' <<<"$contents" >>"$all_files"
  for field in Package:$package Version:$version Architecture:$package_arch Multi-Arch:$multiarch; do
    [[ $(dpkg-deb -f "$deb" "${field%%:*}") == "${field#*:}" ]] || fail "$package: ${field%%:*} is $(dpkg-deb -f "$deb" "${field%%:*}")"
  done
  deps=$(dpkg-deb -f "$deb" Depends)
  IFS='|' read -ra wanted <<<"$depends"
  for d in "${wanted[@]}"; do
    [[ ", $deps" == *", $d"* ]] || fail "$package: Depends has no '$d': $deps"
  done
  # A summary of its own; a long description apt shows as paragraphs (each
  # line indented by exactly one space, none shown verbatim).
  description=$(dpkg-deb -f "$deb" Description)
  head -n1 <<<"$description" >>"$summaries"
  long=$(tail -n +2 <<<"$description")
  [[ -n $long ]] || fail "$package has no long description"
  ! grep -q '^  ' <<<"$long" || fail "$package: lines of its long description shown verbatim: $long"
  # No maintainer scripts: the libraries' linker cache goes by trigger alone.
  control_files=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v '^$' | sort | tr '\n' ' ')
  case $package in
    libquasel1|libbrantor1) wanted_control="control md5sums shlibs symbols triggers " ;;
    *) wanted_control="control md5sums " ;;
  esac
  [[ $control_files == "$wanted_control" ]] || fail "$package: control files '$control_files', not '$wanted_control'"
done
dupes=$(sort "$summaries" | uniq -d)
[[ -z $dupes ]] || fail "packages share a summary: $dupes"
for package in "${dbgsym[@]}"; do
  deb="$WORK/pkg/${package}-dbgsym_${version}_${arch}.ddeb"
  [[ -f $deb ]] || fail "no $(basename "$deb"); cpack made: $(ls "$WORK/pkg")"
  debs+=("$deb")
  [[ $(dpkg-deb -f "$deb" Depends) == "$package (= $version)" ]] || fail "$package-dbgsym: Depends $(dpkg-deb -f "$deb" Depends)"
  multiarch=$(dpkg-deb -f "$WORK/pkg/${package}_${version}_${arch}.deb" Multi-Arch)
  [[ $(dpkg-deb -f "$deb" Multi-Arch) == "$multiarch" ]] || fail "$package-dbgsym: Multi-Arch $(dpkg-deb -f "$deb" Multi-Arch)"
  grep -q '\./usr/lib/debug/\.build-id/.*\.debug$' <<<"$(dpkg-deb -c "$deb")" || fail "$package-dbgsym holds no debug file"
done
[[ $(ls "$WORK/pkg"/*.deb "$WORK/pkg"/*.ddeb | wc -l) -eq ${#debs[@]} ]] || fail "unexpected packages: $(ls "$WORK/pkg")"
dupes=$(sort "$all_files" | uniq -d)
[[ -z $dupes ]] || fail "files in more than one package: $dupes"
! grep -q '^usr/local/' "$all_files" || fail "files under /usr/local: $(grep '^usr/local/' "$all_files")"
shlibs=$(dpkg-deb --ctrl-tarfile "$WORK/pkg/libquasel1_${version}_${arch}.deb" | tar -xO ./shlibs)
[[ $shlibs == "libQuasel 1 libquasel1 (>= $version)" ]] || fail "libquasel1 shlibs: $shlibs"

note "symbols files"
# Made from the export tables (lcdlib/quasel.exports, board/brantor.exports).
symbols_dir=${SYMBOLS_DIR:?SYMBOLS_DIR: the symbols files the build made}
for package in libquasel1 libbrantor1; do
  deb="$WORK/pkg/${package}_${version}_${arch}.deb"
  diff <(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./symbols) "$symbols_dir/$package.symbols" \
    || fail "$package: its symbols file is not the one made from its export table"
  # An export the symbols file does not list (or one it lists gone) fails the packing.
  mkdir -p "$WORK/changed/$package"
  grep -v '_LCDPuts@\|_StrError@' "$symbols_dir/$package.symbols" >"$WORK/changed/$package/$package.symbols"
  cp "$deb" "$WORK/changed/$package/"
  if cmake -DCPACK_PACKAGE_FILES="$WORK/changed/$package/$(basename "$deb")" -DCPACK_ORBELIN_VERSION="$version" \
       -DCPACK_ORBELIN_SYMBOLS_DIR="$WORK/changed/$package" -P "$here/../../cmake/debian/finish_packages.cmake" \
       >"$WORK/changed/$package/log" 2>&1; then
    fail "$package packed although its library exports a function its symbols file does not list"
  fi
  grep -q 'dpkg-gensymbols' "$WORK/changed/$package/log" || fail "$package: $(cat "$WORK/changed/$package/log")"
done

# lintian at its most pedantic: no error or warning, and only these notes,
# each for its reason:
#   cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package
#     the -dbgsym packages' documents are a link to those of the package they
#     belong to, as in Debian; lintian can tell only with the source package
#   spelling-error-in-binary controll control
#     not a word: the first eight bytes of "controller" stored as one
#     immediate by the optimiser
#   spelling-error-in-binary wtH with
#     not a word: three bytes of machine code (a jump and a REX prefix) in
#     the boards-file parser that libBrantor and brantor-boards both hold
# A tree not built as the deb preset adds what its flags and layout give.
allowed="cannot-check-whether-usr-share-doc-symlink-points-to-foreign-package|spelling-error-in-binary controll control|spelling-error-in-binary wtH with"
if [[ $PACKAGE_HARDENED != ON ]]; then
  allowed+="|hardening-no-bindnow|hardening-no-fortify-functions"
fi
if [[ $PACKAGE_LIBDIR != lib/*-* ]]; then
  allowed+="|pkg-config-unavailable-for-cross-compilation" # not in the multiarch directory
fi
note "lintian --pedantic"
lintian --pedantic -I -E --tag-display-limit 0 "${debs[@]}" >"$WORK/lintian.log" 2>"$WORK/lintian.err" \
  || fail "lintian failed: $(cat "$WORK/lintian.log" "$WORK/lintian.err")"
cat "$WORK/lintian.log"
unexpected=$(grep -Ev "^[A-Z]: [^ ]+: ($allowed)( |\$)" "$WORK/lintian.log" || true)
[[ -z $unexpected ]] || fail "lintian: $unexpected"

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
  installed_root=$root
else
  note "no root: the packages are unpacked with dpkg-deb -x"
  for deb in "${debs[@]}"; do dpkg-deb -x "$deb" "$root"; done
fi

note "pkg-config in /usr"
# /usr/include is the compiler's own and left out: -I/usr/include/quasel
# alone lets both <quasel/lcd_api.h> and "lcd_api.h" build.
for pc in quasel brantor; do
  cflags=$(PKG_CONFIG_PATH="$root/$lib/pkgconfig" PKG_CONFIG_LIBDIR="$root/$lib/pkgconfig" pkg-config --cflags $pc | xargs)
  [[ $cflags == "-I/usr/include/quasel" ]] || fail "pkg-config --cflags $pc in /usr gives '$cflags'"
done

note "icons"
# The larger icons are the 32 x 32 picture scaled without smoothing.
for size in 48 64 128; do
  icon="$root/$icons/${size}x${size}/apps/orbelin.png"
  convert "$root/$icons/32x32/apps/orbelin.png" -sample "${size}x${size}" "$WORK/sampled.png"
  differ=$(compare -metric AE "$icon" "$WORK/sampled.png" null: 2>&1 || true)
  [[ $differ == 0 ]] || fail "the ${size}px icon is not the 32px one scaled pixel by pixel ($differ pixels differ)"
done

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

if [[ -n ${installed_root:-} ]]; then
  note "dpkg --remove"
  names=()
  for row in "${table[@]}"; do names+=("${row%%|*}"); done
  for package in "${dbgsym[@]}"; do names+=("$package-dbgsym"); done
  dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -r "${names[@]}" >"$WORK/dpkg.log" 2>&1 \
    || fail "dpkg -r failed"
  left=$(dpkg-query --root="$root" -W -f '${db:Status-Abbrev} ${Package}\n' 2>/dev/null | grep -v '^un' || true)
  [[ -z $left ]] || fail "removed packages left behind: $left"
fi
echo "PASS: package"
