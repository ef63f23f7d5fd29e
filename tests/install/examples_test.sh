#!/usr/bin/env bash
# The example programs as a newcomer builds them from an install (moved
# after `cmake --install`, so only relocatable files work): each with its
# own CMakeLists.txt, hello also statically through pkg-config --static,
# each run on a real vboard and judged by what the display holds.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${BUILD_DIR:?BUILD_DIR: the build tree to install from}"
BIN_DIR=/nonexistent ARTIFACT_DIR=${ARTIFACT_DIR:-/tmp}
source "$here/../support/script_lib.sh"

install_moved
examples="$installed/share/doc/libquasel-dev/examples"

# build_example NAME: configures and builds examples/NAME as shipped.
build_example() {
  cmake -S "$examples/$1" -B "$WORK/build-$1" -DCMAKE_PREFIX_PATH="$installed" \
        -DCMAKE_C_FLAGS="-Wall -Wextra -pedantic -Werror" >"$WORK/cmake-$1.log" 2>&1 \
    && cmake --build "$WORK/build-$1" >>"$WORK/cmake-$1.log" 2>&1 || fail "$1 does not build: $(cat "$WORK/cmake-$1.log")"
}

# run PROGRAM ARGS...: runs it from / with a bare environment (only a
# sanitizer build's settings pass); its output goes to $WORK/out.
keep=()
for v in ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS; do [[ -z ${!v:-} ]] || keep+=("$v=${!v}"); done
run() {
  (cd / && env -i PATH=/usr/bin:/bin VBOARD_DIR="$VBOARD_DIR" TZ=UTC "${keep[@]}" "$@") >"$WORK/out" 2>&1
}

# shows JQ: the board's state passes the jq test.
shows() { lcd_json | jq -e "$1" >/dev/null || fail "the display fails '$1': $(lcd_json)"; }

for example in hello custom_chars read_back clock; do build_example "$example"; done

note "no board"
if run "$WORK/build-hello/hello"; then fail "hello without a board exited 0"; fi
grep -q "board 0" "$WORK/out" || fail "hello without a board says: $(cat "$WORK/out")"

start_board

note "hello"
run "$WORK/build-hello/hello" || fail "hello failed: $(cat "$WORK/out")"
shows '.lines[0] == "HELLO               " and .controller.display_on and .module.state == "stopped"'

note "custom_chars"
run "$WORK/build-custom_chars/custom_chars" || fail "custom_chars failed: $(cat "$WORK/out")"
shows '.controller.ddram[0:8] == [range(8)] and .lines[1] == "CGRAM glyphs 0-7    "'
shows '.controller.cgram == [range(8) as $g | range(8) as $r | if $r >= 7 - $g then 31 else 0 end]'

note "read_back"
run "$WORK/build-read_back/read_back" || fail "read_back failed: $(cat "$WORK/out")"
printf -v expected 'busy flag: 0\naddress counter: 0x09\nline 1: "READ BACK           "'
[[ $(cat "$WORK/out") == "$expected" ]] || fail "read_back printed: $(cat "$WORK/out")"
shows '.lines[0] == "READ BACK           "'

note "clock"
clock_line() { lcd_line 1 | grep -Eq '^[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} {6}$'; }
(cd / && exec env -i PATH=/usr/bin:/bin VBOARD_DIR="$VBOARD_DIR" TZ=UTC "${keep[@]}" "$WORK/build-clock/clock") >"$WORK/clock.log" 2>&1 &
clock_pid=$!
PIDS+=("$clock_pid")
wait_for 10 clock_line || fail "line 1 shows no clock: '$(lcd_line 1)'"
first=$(lcd_line 1)
ticked() { [[ $(lcd_line 1) != "$first" ]] && clock_line; }
wait_for 5 ticked || fail "the clock does not tick: '$(lcd_line 1)'"
kill -INT "$clock_pid"
wait "$clock_pid" || fail "clock ended with $? on Ctrl+C: $(cat "$WORK/clock.log")"
clock_line || fail "line 1 was not kept: '$(lcd_line 1)'"
shows '.module.state == "stopped"'

if [[ ${ORBELIN_SANITIZE:-OFF} == ON ]]; then
  # A sanitizer runtime cannot be linked into a static program.
  echo "PASS: examples (the static link is left out in a sanitizer build)"
  exit 0
fi

note "hello, linked statically"
export PKG_CONFIG_PATH="$installed/lib/pkgconfig"
flags=$(pkg-config --static --cflags --libs quasel)
mkdir "$WORK/static"
cc -std=c99 -Wall -Wextra -pedantic -Werror -static -o "$WORK/static/hello" "$examples/hello/hello.c" $flags \
  >"$WORK/cc.log" 2>&1 || fail "static link with '$flags': $(cat "$WORK/cc.log")"
! readelf -d "$WORK/static/hello" 2>/dev/null | grep -q NEEDED || fail "the static hello needs shared libraries"
# A static program finds the module beside itself (or in the prefix Quasel was built for).
cp "$installed/share/quasel/Quasel.atf" "$WORK/static/"
run "$WORK/build-custom_chars/custom_chars" || fail "custom_chars failed: $(cat "$WORK/out")"
run "$WORK/static/hello" || fail "the static hello failed: $(cat "$WORK/out")"
shows '.lines == ["HELLO               ", "                    "]'
echo "PASS: examples"
