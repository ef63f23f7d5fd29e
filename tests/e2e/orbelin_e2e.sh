#!/usr/bin/env bash
# End-to-end: the real Orbelin on a real vboard under a private Xvfb,
# driven with xdotool. Usage: orbelin_e2e.sh SCENARIO
source "$(dirname "$0")/lib.sh"

# The clock starts at a fixed time and keeps ticking; text reaches line 2 as
# bytes; Enter ends the program and the display keeps both lines.
scenario_clock_and_text() {
  start_x
  start_board
  start_orbelin env FAKETIME="@2027-02-01 09:05:03" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
  local win; win=$(main_window)

  line1_matches 10 '^02/01 09:05:' || fail "line 1 shows no clock: '$(lcd_line 1)'"
  local first; first=$(lcd_line 1)
  [[ ${#first} -eq 20 ]] || fail "line 1 is not 20 characters: '$first'"
  [[ $first =~ ^02/01\ 09:05:(0[3-9]|1[0-9])\ {6}$ ]] || fail "unexpected clock line '$first'"
  expect_clock_ticks "$first"

  show_text "$win" "ﾃｽﾄ HELLO"
  wait_for 10 sh -c "\"$BIN_DIR/vboard\" show --board 0 | sed -n 2p | grep -q '^ﾃｽﾄ HELLO'" \
    || fail "line 2 shows '$(lcd_line 2)'"
  # grep reads a variable, not a pipe: with pipefail an early exit of grep -q
  # would fail the writer with SIGPIPE.
  local json; json=$(lcd_json)
  grep -q '195,189,196' <<<"$json" \
    || fail "the katakana did not reach the display as bytes C3 BD C4: $(lcd_json)"
  shot clock_and_text

  press_to_end shift+Tab shift+Tab Return
  local line1; line1=$(lcd_line 1)
  [[ $line1 =~ ^02/01\ 09:05: ]] || fail "line 1 was not kept: '$line1'"
  [[ $(lcd_line 2) == "ﾃｽﾄ HELLO"* ]] || fail "line 2 was not kept: '$(lcd_line 2)'"
}

# Without a board the message comes before the window; closing it opens the window.
scenario_no_board() {
  start_x
  start_orbelin
  message_before_window no_board
}

# Without Quasel.atf next to the program or on the path: the download message,
# and the board is free again at once.
scenario_no_module() {
  start_x
  start_board
  isolate_orbelin
  PATH=/usr/bin:/bin start_orbelin
  close_board_message no_module
  orbelin_running || fail "Orbelin ended"
}

# The main window under each locale its users may run it in: the same size
# (dialog base units 7 x 13 of IPAPGothic) at its template position, and the
# prompt on one line: nothing is drawn below the static's first line. Tab to
# 表示 moves the default look there and Enter presses it; one more Tab gives
# both back to 終了 (screenshots look_LOCALE, look_LOCALE_show).
scenario_look() {
  start_x
  start_board
  local locale name win g darkest
  for locale in C ja_JP.UTF-8 en_US.UTF-8 de_DE.UTF-8; do
    name=look_${locale%%.*}
    start_orbelin env LANG="$locale"
    win=$(main_window)
    sleep 0.5
    g=$(geometry "$win")
    [[ $g == "0 0 271 119" ]] || fail "$locale: the main window's client area is '$g', not '0 0 271 119'"
    window_shot "$win" "$name"
    # The prompt's static (8,6 134 x 12 units) is 14,10 235 x 20 pixels; its
    # first line is 13 pixels high, so rows 23 to 29 stay empty.
    darkest=$(convert "$ARTIFACT_DIR/$name.png" -crop 235x7+14+23 -colorspace Gray -format '%[fx:minima]' info:)
    awk "BEGIN { exit !($darkest > 0.6) }" || fail "$locale: the prompt wraps to a second line (darkest $darkest)"
    focus "$win"
    keys Tab
    type_text "$name"
    keys Tab
    sleep 0.3
    window_shot "$win" "${name}_show"
    keys Return
    wait_for 10 sh -c "\"$BIN_DIR/vboard\" show --board 0 | sed -n 2p | grep -q '^$name'" \
      || fail "$locale: Enter on 表示 did not show the text: line 2 is '$(lcd_line 2)'"
    orbelin_running || fail "$locale: Enter on 表示 ended Orbelin"
    keys Tab Return
    wait_for 10 sh -c "! kill -0 $ORBELIN_PID" || fail "$locale: Enter on 終了 did not end Orbelin"
  done
}

# about_box_at X Y: the system menu's About entry, chosen with its access key,
# opens the About box with its client area at X,Y (no window manager: no
# frames); the main window stays put. Esc closes it and the program goes on.
about_box_at() {
  local win; win=$(main_window)
  local main; main=$(geometry "$win")
  focus "$win"
  keys alt+space
  sleep 0.5
  shot "system_menu_$1_$2"
  keys a
  wait_for 10 window_named "Orbelinのﾊﾞｰｼﾞｮﾝ情報" || fail "the About box did not open"
  sleep 0.3
  shot "about_box_$1_$2"
  local about; about=$(window_named "Orbelinのﾊﾞｰｼﾞｮﾝ情報")
  local at; at=$(geometry "$about")
  [[ $at == "$1 $2 411 89" ]] || fail "the About box is at '$at', not '$1 $2 411 89' (main window: '$main')"
  [[ $(geometry "$win") == "$main" ]] || fail "the main window moved from '$main' to '$(geometry "$win")'"
  note "About box at '$at' over the main window at '$main'"
  focus "$about"
  keys Escape
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Orbelinのﾊﾞｰｼﾞｮﾝ情報\$' >/dev/null" \
    || fail "Esc did not close the About box"
  orbelin_running || fail "Orbelin ended with the About box"
  [[ -n $(window_named Orbelin) ]] || fail "the main window is gone"
}

# The About box (411 x 89) centred over the main window (271 x 119): with
# the main window at its template position 0,0 it is pushed right to the
# screen's left edge; over the main window moved to 200,200 it is centred.
scenario_about() {
  start_x
  start_board
  start_orbelin
  local win; win=$(main_window)
  sleep 0.3
  [[ $(geometry "$win") == "0 0 271 119" ]] || fail "the main window is not at its template position: '$(geometry "$win")'"
  about_box_at 0 15
  xdotool windowmove --sync "$win" 200 200
  about_box_at 130 215
}

# Installed to a fresh prefix, the programs find their libraries and the
# module without any help from the build tree or the environment.
scenario_installed() {
  : "${BUILD_DIR:?BUILD_DIR: the build tree to install from}"
  local prefix="$WORK/prefix"
  cmake --install "$BUILD_DIR" --prefix "$prefix" >"$WORK/install.log" || fail "install failed: $(cat "$WORK/install.log")"
  local f
  for f in bin/Orbelin bin/vboard share/quasel/Quasel.atf lib/libQuasel.so.1 lib/libBrantor.so.1 \
           include/quasel/lcd_api.h include/quasel/brantor.h share/applications/orbelin.desktop \
           share/icons/hicolor/32x32/apps/orbelin.png share/icons/hicolor/16x16/apps/orbelin.png \
           share/man/man1/vboard.1.gz; do
    [[ -e $prefix/$f ]] || fail "not installed: $f"
  done
  local libs; libs=$(ldd "$prefix/bin/Orbelin")
  grep -qF "=> $prefix/bin/../lib/libQuasel.so.1" <<<"$libs" || fail "Orbelin does not use the installed Quasel: $libs"
  BIN_DIR="$prefix/bin"
  ORBELIN="$prefix/bin/Orbelin"
  start_x
  start_board
  orbelin_alone_shows_clock
}

# VBOARD_DIR with a name: the board plugged in from one directory is the one
# Orbelin, started from another, finds; its directory is made private
# under the default one.
scenario_board_by_name() {
  export XDG_RUNTIME_DIR="$WORK/run" VBOARD_DIR=h3
  mkdir -m 700 "$XDG_RUNTIME_DIR" "$WORK/a"
  cd "$WORK/a"
  start_board
  cd /
  "$BIN_DIR/vboard" show --board 0 >/dev/null || fail "vboard show from / finds no board"
  [[ -S $XDG_RUNTIME_DIR/vboard/h3/board-0.sock ]] || fail "no socket in $XDG_RUNTIME_DIR/vboard/h3: $(ls -R "$XDG_RUNTIME_DIR")"
  [[ ! -e $WORK/a/h3 ]] || fail "the board made $WORK/a/h3"
  local dir
  for dir in "$XDG_RUNTIME_DIR/vboard" "$XDG_RUNTIME_DIR/vboard/h3"; do
    [[ $(stat -c %a "$dir") == 700 ]] || fail "$dir has mode $(stat -c %a "$dir")"
  done
  start_x
  orbelin_alone_shows_clock XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"
}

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
