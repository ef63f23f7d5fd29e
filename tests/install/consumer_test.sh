#!/usr/bin/env bash
# An outside C program built against an installed Quasel, once through
# pkg-config and once through find_package(Quasel CONFIG), each run on a real
# vboard. The install is moved after `cmake --install`, so only relocatable
# files work.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?BUILD_DIR: the build tree to install from}"
BIN_DIR=/nonexistent ARTIFACT_DIR=${ARTIFACT_DIR:-/tmp}
source "$here/../support/script_lib.sh"

install_moved
start_board

note "the moved vboard draws with its own drawing module"
(cd / && "$BIN_DIR/vboard" show --board 0 --png "$WORK/lcd.png") >"$WORK/png.log" 2>&1 \
  || fail "vboard show --png: $(cat "$WORK/png.log")"
[[ $(head -c 4 "$WORK/lcd.png" | od -An -tx1 | tr -d ' ') == 89504e47 ]] || fail "show --png wrote no PNG"

# show_line PROGRAM TEXT: runs PROGRAM with TEXT and checks line 1 shows it,
# with nothing of the build tree or the install on any search path (only a
# sanitizer build's settings pass).
show_line() {
  local keep=() v
  for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [[ -z ${!v:-} ]] || keep+=("$v=${!v}"); done
  (cd / && env -i PATH=/usr/bin:/bin VBOARD_DIR="$VBOARD_DIR" "${keep[@]}" "$1" "$2") >"$WORK/run.log" 2>&1 \
    || fail "$1 failed: $(cat "$WORK/run.log")"
  local line; line=$(lcd_line 1)
  [[ $line == "$(printf '%-20s' "$2")" ]] || fail "$1: line 1 shows '$line', not '$2'"
}

note "pkg-config"
export PKG_CONFIG_PATH="$installed/lib/pkgconfig"
[[ $(pkg-config --modversion quasel) == "$PROJECT_VERSION" ]] || fail "quasel.pc: version $(pkg-config --modversion quasel)"
flags=$(pkg-config --cflags --libs quasel)
libdir=$(pkg-config --variable=libdir quasel)
# Both include forms: <quasel/lcd_api.h> and the older "lcd_api.h".
declare -A form=([show_line]=quasel/ [show_line_bare]=bare)
for program in show_line show_line_bare; do
  cc -std=c99 -Wall -Wextra -Wpedantic -Werror -o "$WORK/${program}_pc" "$here/consumer/$program.c" \
     $flags -Wl,-rpath,"$libdir" 2>"$WORK/cc.log" || fail "cc $program.c with '$flags': $(cat "$WORK/cc.log")"
  show_line "$WORK/${program}_pc" "pkg-config ${form[$program]}"
done

note "find_package"
cmake -S "$here/consumer" -B "$WORK/cmake" -DCMAKE_PREFIX_PATH="$installed" >"$WORK/cmake.log" 2>&1 \
  || fail "configure: $(cat "$WORK/cmake.log")"
cmake --build "$WORK/cmake" >>"$WORK/cmake.log" 2>&1 || fail "build: $(cat "$WORK/cmake.log")"
for program in show_line show_line_bare; do
  show_line "$WORK/cmake/$program" "find_package ${form[$program]}"
done

note "a later major version is not taken for this one"
if cmake -S "$here/consumer" -B "$WORK/cmake2" -DCMAKE_PREFIX_PATH="$installed" -DQUASEL_WANTED=2.0 \
     >"$WORK/cmake2.log" 2>&1; then
  fail "find_package(Quasel 2.0) accepted version $PROJECT_VERSION"
fi
grep -q "$PROJECT_VERSION" "$WORK/cmake2.log" || fail "find_package(Quasel 2.0) does not say what it found"
echo "PASS: consumer"
