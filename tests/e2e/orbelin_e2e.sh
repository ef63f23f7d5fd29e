#!/usr/bin/env bash
# End-to-end: the real Orbelin on a real vboard under a private Xvfb,
# driven with xdotool. Usage: orbelin_e2e.sh SCENARIO
source "$(dirname "$0")/lib.sh"

# Orbelin's window is up: returns its id.
main_window() {
  wait_for 10 window_named Orbelin || fail "the Orbelin window did not appear"
  window_named Orbelin
}

# The clock starts at a fixed time and keeps ticking; text reaches line 2 as
# bytes; Enter ends the program and the display keeps both lines.
scenario_clock_and_text() {
  start_x
  start_board
  start_orbelin env FAKETIME="@2027-02-01 09:05:03" FAKETIME_DONT_FAKE_MONOTONIC=1 \
    LD_PRELOAD=/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1
  local win; win=$(main_window)

  wait_for 10 sh -c "\"$BIN_DIR/vboard\" show --board 0 | head -n1 | grep -q '^02/01 09:05:'" \
    || fail "line 1 shows no clock: '$(lcd_line 1)'"
  local first; first=$(lcd_line 1)
  [[ ${#first} -eq 20 ]] || fail "line 1 is not 20 characters: '$first'"
  [[ $first =~ ^02/01\ 09:05:(0[3-9]|1[0-9])\ {6}$ ]] || fail "unexpected clock line '$first'"
  sleep 2.2
  local later; later=$(lcd_line 1)
  [[ $later != "$first" ]] || fail "the clock does not tick: '$later'"
  note "clock: '$first' then '$later'"

  focus "$win"
  keys Tab
  type_text "ﾃｽﾄ HELLO"
  keys Tab space
  wait_for 10 sh -c "\"$BIN_DIR/vboard\" show --board 0 | sed -n 2p | grep -q '^ﾃｽﾄ HELLO'" \
    || fail "line 2 shows '$(lcd_line 2)'"
  # grep reads a variable, not a pipe: with pipefail an early exit of grep -q
  # would fail the writer with SIGPIPE.
  local json; json=$(lcd_json)
  grep -q '195,189,196' <<<"$json" \
    || fail "the katakana did not reach the display as bytes C3 BD C4: $(lcd_json)"
  shot clock_and_text

  keys shift+Tab shift+Tab Return
  wait_for 10 sh -c "! kill -0 $ORBELIN_PID" || fail "Enter did not end Orbelin"
  local line1; line1=$(lcd_line 1)
  [[ $line1 =~ ^02/01\ 09:05: ]] || fail "line 1 was not kept: '$line1'"
  [[ $(lcd_line 2) == "ﾃｽﾄ HELLO"* ]] || fail "line 2 was not kept: '$(lcd_line 2)'"
}

# Without a board the message comes before the window; closing it opens the window.
scenario_no_board() {
  start_x
  start_orbelin
  wait_for 10 window_named Orbelin || fail "no message box"
  sleep 0.3
  shot no_board_message
  [[ $(visible_window_count Orbelin) -eq 1 ]] || fail "the main window showed before the message was closed"
  local box; box=$(window_named Orbelin)
  focus "$box"
  keys Return
  wait_for 5 sh -c "[ \$(xdotool search --onlyvisible --name '^Orbelin\$' | wc -l) -ge 1 ] && ! xdotool search --onlyvisible --name '^Orbelin\$' | grep -qx $box" \
    || fail "the main window did not open after the message"
  shot no_board_window
  orbelin_running || fail "Orbelin ended"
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

# The system menu's About entry, chosen with its access key, opens the About
# box; Esc closes it and the program goes on.
scenario_about() {
  start_x
  start_board
  start_orbelin
  local win; win=$(main_window)
  focus "$win"
  keys alt+space
  sleep 0.5
  shot system_menu
  keys a
  wait_for 10 window_named "Orbelinのﾊﾞｰｼﾞｮﾝ情報" || fail "the About box did not open"
  sleep 0.3
  shot about_box
  focus "$(window_named "Orbelinのﾊﾞｰｼﾞｮﾝ情報")"
  keys Escape
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Orbelinのﾊﾞｰｼﾞｮﾝ情報\$' >/dev/null" \
    || fail "Esc did not close the About box"
  orbelin_running || fail "Orbelin ended with the About box"
  [[ -n $(window_named Orbelin) ]] || fail "the main window is gone"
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

"scenario_$1"
echo "PASS: $1"
