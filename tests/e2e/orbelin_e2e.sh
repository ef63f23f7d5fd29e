#!/usr/bin/env bash
# End-to-end: the real Orbelin and the examples as a user runs them, on a
# real vboard under a private Xvfb, driven with xdotool. Usage:
# orbelin_e2e.sh SCENARIO (the other scenarios are tests/scenarios/).
source "$(dirname "$0")/lib.sh"

# Without a display (none set, or one no X server answers), Orbelin says so
# in one line on stderr and exits 1, before it touches the board.
scenario_no_display() {
  local display rc
  for display in "" "$WORK/no-x-server:0"; do
    rc=0
    env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY="$display" "$BIN_DIR/Orbelin" >"$WORK/out" 2>"$WORK/err" </dev/null || rc=$?
    [[ $rc -eq 1 ]] || fail "DISPLAY='$display': exit status $rc, not 1; stderr: $(cat "$WORK/err")"
    [[ $(wc -l <"$WORK/err") -eq 1 ]] || fail "DISPLAY='$display': stderr is not one line: $(cat "$WORK/err")"
    grep -q "^Orbelin: no display to open its window on (" "$WORK/err" || fail "DISPLAY='$display': $(cat "$WORK/err")"
    [[ ! -s $WORK/out ]] || fail "DISPLAY='$display': stdout: $(cat "$WORK/out")"
  done
}

# A display on a USB-serial adapter as a new user drives it: the boards file
# names the serial adapter of a vboard (its pseudo-terminal) as board 0, and
# the library drives it as a real display. The examples hello and read_back
# show their text on it and read back what the library's model says;
# brantor-boards sees the line held while Orbelin keeps its clock there.
scenario_serial_board() {
  start_board --geometry 20x2 --serial "$WORK/lcd"
  printf '# the display on the adapter\nboard 0 serial %s\n' "$WORK/lcd" >"$WORK/boards.conf"
  export BRANTOR_BOARDS="$WORK/boards.conf"
  local source; source=$(cd "$(dirname "$0")/../.." && pwd)
  mkdir -p "$WORK/include/quasel"
  ln -s "$source/lcdlib/lcd_api.h" "$source/board/brantor.h" "$BUILD_DIR/include/quasel/quasel_version.h" \
    "$BUILD_DIR/include/quasel/brantor_version.h" "$WORK/include/quasel/"
  local example
  for example in hello read_back; do
    cc -std=c99 -Wall -Wextra -Werror -o "$WORK/$example" "$source/examples/$example/$example.c" -I"$WORK/include" \
      -L"$BUILD_DIR/lib" -lQuasel -lBrantor -Wl,-rpath,"$BUILD_DIR/lib" || fail "$example does not build"
  done
  local boards="$BIN_DIR/brantor-boards"
  "$boards" | grep -qx "board 0: serial $WORK/lcd (lcdserializer, 9600 baud): there and free" \
    || fail "brantor-boards says: $("$boards")"

  (cd "$BIN_DIR" && "$WORK/hello") >"$WORK/hello.log" 2>&1 || fail "hello failed: $(cat "$WORK/hello.log")"
  wait_for 10 sh -c "\"$BIN_DIR/vboard\" show --board 0 | head -n1 | grep -qx 'HELLO *'" || fail "line 1 shows '$(lcd_line 1)'"
  lcd_json | jq -e '.serial.bytes_taken > 0 and .controller.display_on and .controller.ignored_while_busy == 0' >/dev/null \
    || fail "the adapter's display: $(lcd_json)"

  (cd "$BIN_DIR" && "$WORK/read_back") >"$WORK/read_back.log" 2>&1 || fail "read_back failed: $(cat "$WORK/read_back.log")"
  printf -v expected 'busy flag: 0\naddress counter: 0x09\nline 1: "READ BACK           "'
  [[ $(cat "$WORK/read_back.log") == "$expected" ]] || fail "read_back printed: $(cat "$WORK/read_back.log")"
  wait_for 10 sh -c "\"$BIN_DIR/vboard\" show --board 0 | head -n1 | grep -qx 'READ BACK *'" || fail "line 1 shows '$(lcd_line 1)'"

  start_x
  start_orbelin
  local win; win=$(main_window)
  line1_matches 10 || fail "line 1 shows no clock: '$(lcd_line 1)'"
  expect_clock_ticks "$(lcd_line 1)"
  "$boards" | grep -qx "board 0: serial $WORK/lcd (lcdserializer, 9600 baud): busy: another program holds it" \
    || fail "with Orbelin running brantor-boards says: $("$boards")"
  show_text "$win" "ON THE WIRE"
  wait_for 10 sh -c "\"$BIN_DIR/vboard\" show --board 0 | sed -n 2p | grep -q '^ON THE WIRE'" || fail "line 2 shows '$(lcd_line 2)'"
  shot serial_board
  press_to_end shift+Tab shift+Tab Return
  [[ $(lcd_line 2) == "ON THE WIRE"* ]] || fail "line 2 was not kept: '$(lcd_line 2)'"
}

"scenario_$1"
echo "PASS: $1"
