#!/usr/bin/env bash
# End-to-end under Wine: the real Orbelin.exe (32-bit) on a real vboard.exe
# in a private Xvfb, driven with xdotool. Usage: orbelin_wine_e2e.sh SCENARIO
source "$(dirname "$0")/wine_lib.sh"

# lcd_bytes N: the 20 bytes of line N (1-based) as decimal numbers, from the
# controller's display RAM (40 cells a line); the line's text in the state
# is the character ROM's.
lcd_bytes() {
  local first=$(( ($1 - 1) * 40 + 1 ))
  lcd_json | tr -d ' \n' | sed -E 's/.*"ddram":\[([0-9,]*)\].*/\1/' | cut -d, -f"$first-$(( first + 19 ))"
}

# line2_is PATTERN: line 2's bytes match the pattern.
line2_is() { [[ $(lcd_bytes 2) == $1 ]]; }

# Line 1 shows the clock and ticks; typed text reaches line 2 as code-page
# bytes; Enter ends the program and the display keeps both lines.
scenario_clock_and_text() {
  start_x
  start_board
  start_orbelin
  local win; win=$(main_window)
  line1_matches 20 || fail "line 1 shows no clock: '$(lcd_line 1)'"
  local first; first=$(lcd_line 1)
  [[ ${first:0:5} == "$(date -u +%m/%d)" ]] || note "date on line 1 '${first:0:5}' (the day may just have changed)"
  expect_clock_ticks "$first"

  show_text "$win" "ﾃｽﾄ HELLO"
  wait_for 10 line2_is '195,189,196,32,72,69,76,76,79,*' \
    || fail "line 2 did not get the bytes C3 BD C4 ' HELLO': $(lcd_bytes 2)"
  shot wine_clock_and_text

  press_to_end shift+Tab Return
  [[ $(lcd_line 1) =~ ^[0-9]{2}/[0-9]{2}\  ]] || fail "line 1 was not kept: '$(lcd_line 1)'"
  [[ $(lcd_bytes 2) == 195,189,196,32,72,69,76,76,79* ]] || fail "line 2 was not kept: $(lcd_bytes 2)"
}

# The edit box takes 20 bytes and no more: a 21st byte is refused, also
# when it would be half of a full-width character.
scenario_byte_limit() {
  start_x
  start_board
  start_orbelin
  local win; win=$(main_window)
  show_text "$win" "ﾃｽﾄxxxxxxxxxxxxxxxxxy"
  local kana20="195,189,196$(printf ',120%.0s' {1..17})"
  wait_for 10 line2_is "$kana20" || fail "line 2 is not the first 20 bytes typed: $(lcd_bytes 2)"

  # Back into the edit box (the dialog manager selects its text), then ten
  # full-width characters and an eleventh.
  keys shift+Tab
  type_text "ああああああああああい"
  shot wine_byte_limit
  keys Tab space
  local wide20; wide20=$(printf '130,160,%.0s' {1..10}); wide20=${wide20%,}
  wait_for 10 line2_is "$wide20" || fail "line 2 is not ten full-width characters: $(lcd_bytes 2)"
}

# Without a board the message comes before the window; closing it opens the window.
scenario_no_board() {
  start_x
  start_orbelin
  message_before_window wine_no_board
}

# Without Quasel.atf beside the program or on the path: the download
# message, and the board is free again at once.
scenario_no_module() {
  start_x
  start_board
  isolate_orbelin
  start_orbelin
  close_board_message wine_no_module
  orbelin_running || fail "Orbelin ended"
}

# The system menu's About entry opens the About box centred over the main
# window; Esc closes it and the program goes on. (Under Wine the menu also
# holds Wine's own About entry with the same access key A, ahead of ours:
# the entry is chosen as the menu's last one.)
scenario_about() {
  start_x
  start_board
  start_orbelin
  local win; win=$(main_window)
  local main_before; main_before=$(window_rect Orbelin)
  focus "$win"
  keys alt+space
  sleep 0.5
  shot wine_system_menu
  keys Up Return
  wait_for 10 window_named 'Orbelinのﾊﾞｰｼﾞｮﾝ情報' || fail "the About box did not open"
  sleep 0.3
  shot wine_about
  local about main
  read -r -a about <<<"$(window_rect 'Orbelinのﾊﾞｰｼﾞｮﾝ情報')"
  read -r -a main <<<"$(window_rect Orbelin)"
  [[ "${main[*]}" == "$main_before" ]] || fail "the main window moved: $main_before -> ${main[*]}"
  local width=$(( about[2] - about[0] )) height=$(( about[3] - about[1] ))
  local x=$(( (main[0] + main[2]) / 2 - width / 2 )) y=$(( (main[1] + main[3]) / 2 - height / 2 ))
  (( x < 0 )) && x=0
  (( y < 0 )) && y=0
  [[ ${about[0]} -eq $x && ${about[1]} -eq $y ]] \
    || fail "the About box is at ${about[0]},${about[1]}, not centred over the main window (${main[*]}): $x,$y"
  note "About box ${about[*]} over main window ${main[*]}"
  keys Escape
  wait_for 10 sh -c "! xdotool search --onlyvisible --name '^Orbelinのﾊﾞｰｼﾞｮﾝ情報\$' >/dev/null" \
    || fail "Esc did not close the About box"
  orbelin_running || fail "Orbelin ended with the About box"
}

# The version block as the platform reads it.
scenario_version() {
  local fields; fields=$(probe version "$WIN_BIN_DIR/Orbelin.exe")
  note "$fields"
  local expected
  for expected in 'FILEVERSION=1.0.0.1' 'Translation=041104B0' 'FileVersion=1, 0, 0, 1' \
                  'ProductVersion=1, 0, 0, 1' 'FileDescription=Orbelin MFC ｱﾌﾟﾘｹｰｼｮﾝ' 'InternalName=Orbelin' \
                  'OriginalFilename=Orbelin.EXE' 'ProductName=Orbelin ｱﾌﾟﾘｹｰｼｮﾝ' 'CompanyName=' 'LegalTrademarks='; do
    grep -qxF "$expected" <<<"$fields" || fail "version block: no '$expected' in: $fields"
  done
  grep -q '^LegalCopyright=.' <<<"$fields" || fail "version block: no legal notice"
}

# VBOARD_DIR with a name (here one of this run's own): the board plugged in
# from one directory is the one Orbelin.exe, started from another, finds.
scenario_board_by_name() {
  export VBOARD_DIR=h3-$$
  mkdir "$WORK/a"
  cd "$WORK/a"
  start_board
  cd /
  start_x
  start_orbelin
  line1_matches 30 || fail "Orbelin.exe started from / shows no clock on the board plugged in from $WORK/a: '$(lcd_line 1)'"
}

# The prefix has Marlett, the font Wine draws the caption buttons with
# (without it they show letters, "r" for the close button).
scenario_caption_font() {
  [[ $(probe font Marlett) == Marlett ]] || fail "no Marlett in the Wine prefix $WINE_PREFIX"
}

"scenario_$1"
echo "PASS: $1"
