#!/usr/bin/env bash
# The Windows archive from `cpack`: its layout, stripped binaries, no path of
# the build machine in it; a program linked with clang in MSVC mode and
# lld-link's default options against only its include/ and lib/; the
# examples built with mingw-w64 from it; all run under Wine with the
# archive's own stand-in (vboard.exe, Brantor.dll) and judged by the display.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?}" "${SOURCE_DIR:?}" "${ARCHIVE:?}" "${POINTER_SIZE:?}" "${MINGW_CC:?}" "${MINGW_OBJDUMP:?}"
: "${CLANG:?clang}" "${LLD_LINK:?lld-link}" "${LLVM_DLLTOOL:?llvm-dlltool}" "${WORK_DIR:?}"

rm -rf "$WORK_DIR"
mkdir -p "$WORK_DIR"
top="$WORK_DIR/unpacked/$ARCHIVE"
WIN_BIN_DIR="$top/stand-in" ARTIFACT_DIR="$WORK_DIR"
source "$here/wine_lib.sh"

note "cpack"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK_DIR/pkg" >"$WORK/cpack.log" 2>&1 || fail "cpack failed"
zip="$WORK_DIR/pkg/$ARCHIVE.zip"
[[ -f $zip ]] || fail "no $ARCHIVE.zip; cpack made: $(ls "$WORK_DIR/pkg")"
note "$ARCHIVE.zip: $(stat -c %s "$zip") bytes"
unzip -q "$zip" -d "$WORK_DIR/unpacked" || fail "unzip failed"

for f in bin/Quasel.dll bin/Quasel.atf bin/Orbelin.exe stand-in/Brantor.dll stand-in/vboard.exe stand-in/brantor-boards.exe \
         include/quasel/lcd_api.h include/quasel/brantor.h lib/Quasel.lib lib/Brantor.lib \
         lib/quasel.def lib/brantor.def LICENSE.txt README.txt NEWS.txt include/quasel/quasel_version.h \
         include/quasel/brantor_version.h lib/pkgconfig/quasel.pc lib/pkgconfig/brantor.pc doc/index.html \
         examples/hello/hello.c examples/hello/CMakeLists.txt examples/custom_chars/custom_chars.c \
         examples/read_back/read_back.c examples/clock/clock.c; do
  [[ -f $top/$f ]] || fail "the archive lacks $f"
done
for f in "$top"/bin/*.exe "$top"/bin/*.dll "$top"/stand-in/*; do
  "$MINGW_OBJDUMP" -h "$f" | grep -q '\.debug' && fail "$(basename "$f") is not stripped"
  "$MINGW_OBJDUMP" -t "$f" | grep -q '^\[' && fail "$(basename "$f") keeps its symbol table"
done
grep -q 'MIT License' "$top/LICENSE.txt" || fail "LICENSE.txt is not the licence"
grep -qF 'FontSubstitutes" /v "ＭＳ Ｐゴシック" /t REG_SZ /d IPAPGothic' "$top/README.txt" \
  || fail "README.txt lacks the font advice for Wine"

note "the reference as HTML"
for page in "$BUILD_DIR"/man3/*.3; do
  name=$(basename "$page" .3)
  html="$top/doc/$name.html"
  [[ -f $html ]] || fail "the archive lacks doc/$name.html"
  grep -qF "<title>" "$html" || fail "doc/$name.html has no title"
  grep -qF "href=\"$name.html\"" "$top/doc/index.html" || fail "doc/index.html does not link $name.html"
done
grep -qF 'ATF_LCDPuts' "$top/doc/ATF_LCDPuts.html" || fail "doc/ATF_LCDPuts.html does not describe ATF_LCDPuts"
for link in $(grep -o 'href="[^"#]*\.html"' "$top"/doc/*.html | sed 's/.*href="\(.*\)"/\1/' | sort -u); do
  [[ -f $top/doc/$link ]] || fail "a page links $link, which the archive lacks"
done
leaks=$(grep -rlaF -e "$BUILD_DIR" -e "$SOURCE_DIR" "$top" || true)
[[ -z $leaks ]] || fail "paths of the build machine in: $leaks"

if (( POINTER_SIZE == 4 )); then
  target=i686-pc-windows-msvc machine=i386 exit_process=ExitProcess@4
else
  target=x86_64-pc-windows-msvc machine=i386:x86-64 exit_process=ExitProcess
fi

note "clang in MSVC mode and lld-link, against include/ and lib/ alone"
run_dir="$WORK_DIR/run"
mkdir "$run_dir"
printf 'LIBRARY kernel32.dll\nEXPORTS\n\t%s\n' "$exit_process" >"$WORK/kernel32.def"
"$LLVM_DLLTOOL" -m "$machine" -d "$WORK/kernel32.def" -D kernel32.dll -l "$WORK/kernel32.lib" -k \
  || fail "kernel32.lib"
"$CLANG" --target="$target" -ffreestanding -fno-autolink -Wall -Wextra -Werror -I "$top/include" \
  -c "$here/msvc_probe.c" -o "$WORK/msvc_probe.obj" >"$WORK/clang.log" 2>&1 || fail "clang: $(cat "$WORK/clang.log")"
"$LLD_LINK" /out:"$run_dir/msvc_probe.exe" "$WORK/msvc_probe.obj" "$top/lib/Quasel.lib" "$top/lib/Brantor.lib" \
  "$WORK/kernel32.lib" >"$WORK/lld-link.log" 2>&1 || fail "lld-link: $(cat "$WORK/lld-link.log")"

note "the examples with mingw-w64, from the archive"
for example in hello custom_chars read_back clock; do
  "$MINGW_CC" -std=c99 -Wall -Wextra -pedantic -Werror -I "$top/include" -o "$run_dir/$example.exe" \
    "$top/examples/$example/$example.c" "$top/lib/Quasel.lib" "$top/lib/Brantor.lib" >"$WORK/cc.log" 2>&1 \
    || fail "$example: $(cat "$WORK/cc.log")"
done

# hello and a program with the older bare #include "lcd_api.h", built with
# the flags of the archive's pkg-config files alone.
pc_flags=$(PKG_CONFIG_PATH="$top/lib/pkgconfig" PKG_CONFIG_LIBDIR="$top/lib/pkgconfig" pkg-config --cflags --libs quasel) \
  || fail "pkg-config quasel from the archive"
note "pkg-config: $pc_flags"
# shellcheck disable=SC2086
"$MINGW_CC" -std=c99 -Wall -Wextra -pedantic -Werror -o "$run_dir/hello_pc.exe" "$top/examples/hello/hello.c" $pc_flags \
  >"$WORK/cc.log" 2>&1 || fail "hello with '$pc_flags': $(cat "$WORK/cc.log")"
# shellcheck disable=SC2086
"$MINGW_CC" -std=c99 -Wall -Wextra -pedantic -Werror -o "$run_dir/show_line_bare.exe" \
  "$SOURCE_DIR/tests/install/consumer/show_line_bare.c" $pc_flags >"$WORK/cc.log" 2>&1 \
  || fail "show_line_bare.c with '$pc_flags': $(cat "$WORK/cc.log")"

# hello once more through its own CMakeLists.txt and find_package(Quasel).
cmake -S "$top/examples/hello" -B "$WORK/cmake-hello" -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_C_COMPILER="$MINGW_CC" \
      -DCMAKE_PREFIX_PATH="$top" -DCMAKE_EXE_LINKER_FLAGS=-static >"$WORK/cmake.log" 2>&1 \
  && cmake --build "$WORK/cmake-hello" >>"$WORK/cmake.log" 2>&1 || fail "examples/hello with CMake: $(cat "$WORK/cmake.log")"
cp "$WORK/cmake-hello/hello.exe" "$run_dir/hello_cmake.exe"

# The programs run as the README says: Quasel.dll, Quasel.atf and the
# stand-in's Brantor.dll beside them.
cp "$top/bin/Quasel.dll" "$top/bin/Quasel.atf" "$top/stand-in/Brantor.dll" "$run_dir/"
run() {   # run PROGRAM ARGS...: output without CRs in $WORK/out
  local rc=0
  (cd "$run_dir" && "$WINE_RUN" "$WINE_PREFIX" "$run_dir/$1.exe" "${@:2}") >"$WORK/out.raw" 2>&1 || rc=$?
  tr -d '\r' <"$WORK/out.raw" >"$WORK/out"
  [[ $rc -eq 0 ]] || echo "(exit code $rc)" >>"$WORK/out"
  return $rc
}
shows() { lcd_json | jq -e "$1" >/dev/null || fail "the display fails '$1': $(lcd_json)"; }

start_board

run msvc_probe || fail "msvc_probe: $? calls failed: $(cat "$WORK/out")"
shows '.lines[0] == "MSVC LINK           " and .controller.display_on'

for hello in hello hello_cmake hello_pc; do
  run custom_chars || fail "custom_chars failed: $(cat "$WORK/out")"
  run $hello || fail "$hello failed: $(cat "$WORK/out")"
  shows '.lines == ["HELLO               ", "                    "]'
done
run show_line_bare "BARE INCLUDE" || fail "show_line_bare failed: $(cat "$WORK/out")"
shows '.lines[0] == "BARE INCLUDE        "'
run custom_chars || fail "custom_chars failed: $(cat "$WORK/out")"
shows '.controller.ddram[0:8] == [range(8)] and .lines[1] == "CGRAM glyphs 0-7    "'
shows '.controller.cgram == [range(8) as $g | range(8) as $r | if $r >= 7 - $g then 31 else 0 end]'
run read_back || fail "read_back failed: $(cat "$WORK/out")"
grep -qx 'address counter: 0x09' "$WORK/out" && grep -qx 'line 1: "READ BACK           "' "$WORK/out" \
  || fail "read_back printed: $(cat "$WORK/out")"
run clock 2 || fail "clock failed: $(cat "$WORK/out")"
lcd_line 1 | grep -Eq '^[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} {6}$' || fail "clock left line 1 '$(lcd_line 1)'"
shows '.module.state == "stopped"'
echo "PASS: $ARCHIVE"
