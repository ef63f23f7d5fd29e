# Helpers for the bash tests of the install, the packages and the Windows
# programs under Wine (tests/install/, tests/windows/): a private X server, a
# private virtual board, the real Orbelin, xdotool to drive it and
# screenshots to look at. (Orbelin's own scenarios are tests/scenarios/.)
# Every process a test starts is ended when the test exits.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/../support/x11_keys.sh"

: "${BIN_DIR:?BIN_DIR: the folder with Orbelin, vboard and Quasel.atf}"
: "${ARTIFACT_DIR:?ARTIFACT_DIR: where screenshots go}"

WORK=$(mktemp -d "${TMPDIR:-/tmp}/orbelin-e2e.XXXXXX")
chmod 700 "$WORK"
export VBOARD_DIR="$WORK/vboard"
mkdir -m 700 "$VBOARD_DIR"
export TZ=UTC LANG=C.UTF-8 LC_ALL=
mkdir -p "$ARTIFACT_DIR"
PIDS=()

# A process id is signalled only while it is still this shell's child: the
# id of one that has ended and been reaped may already belong to another
# test's process (ids wrap quickly when many tests run at once).
ours() { [[ $(ps -o ppid= -p "$1" 2>/dev/null | tr -d ' ') == "$$" ]]; }

cleanup() {
  local pid
  for pid in "${PIDS[@]}"; do ours "$pid" && kill -TERM "$pid" 2>/dev/null || true; done
  sleep 0.2
  for pid in "${PIDS[@]}"; do ours "$pid" && kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

fail() {
  echo "FAIL: $*" >&2
  local log
  for log in "$WORK"/*.log; do
    [[ -s $log ]] && { echo "--- $(basename "$log"):"; tail -n 20 "$log"; } >&2
  done
  exit 1
}
note() { echo "-- $*"; }

# wait_for SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds.
wait_for() {
  local deadline=$(( $(date +%s%N) + ${1%.*} * 1000000000 )); shift
  until "$@" >/dev/null 2>&1; do
    (( $(date +%s%N) < deadline )) || return 1
    sleep 0.05
  done
}

start_x() {
  local displayfile="$WORK/display"
  Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp -noreset 9>"$displayfile" >"$WORK/xvfb.log" 2>&1 &
  PIDS+=($!)
  wait_for 10 test -s "$displayfile" || fail "Xvfb did not start"
  export DISPLAY=":$(head -n1 "$displayfile")"
  wait_for 10 xdpyinfo || fail "X server $DISPLAY does not answer"
}

start_board() {
  "$BIN_DIR/vboard" --board 0 "$@" >"$WORK/vboard.log" 2>&1 &
  VBOARD_PID=$!
  PIDS+=($VBOARD_PID)
  wait_for 10 "$BIN_DIR/vboard" show --board 0 || fail "vboard did not come up"
}

# lcd_line N: line N (1-based) of the display, as vboard shows it.
lcd_line() { "$BIN_DIR/vboard" show --board 0 | sed -n "$1p"; }
lcd_json() { "$BIN_DIR/vboard" show --board 0 --json; }

# start_orbelin [PREFIX...]: runs Orbelin (optionally under a wrapper such as faketime).
start_orbelin() {
  "$@" "$ORBELIN" >"$WORK/orbelin.log" 2>&1 &
  ORBELIN_PID=$!
  PIDS+=($ORBELIN_PID)
}
ORBELIN="$BIN_DIR/Orbelin"

# window_named TITLE: id of the visible window with exactly that title.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }
visible_window_count() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }

shot() { import -window root "$ARTIFACT_DIR/$1.png"; note "screenshot $ARTIFACT_DIR/$1.png"; }
# window_shot WINDOW NAME: a picture of one window's client area.
window_shot() { import -window "$1" "$ARTIFACT_DIR/$2.png"; note "screenshot $ARTIFACT_DIR/$2.png"; }

# geometry WINDOW: "X Y WIDTH HEIGHT" of the window's client area on the screen.
geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y $WIDTH $HEIGHT"
}

focus() { xdotool windowfocus --sync "$1"; }
keys() { xdotool key --delay 40 "$@"; }
type_text() { bind_keysyms "$1"; xdotool type --delay 40 "$1"; }

orbelin_running() { kill -0 "$ORBELIN_PID" 2>/dev/null; }

# The steps both platforms' scenarios share. Windows programs under Wine
# take longer to open their windows: wine_lib.sh sets WINDOW_WAIT higher.
WINDOW_WAIT=${WINDOW_WAIT:-10}

# main_window: waits for Orbelin's window and gives its id.
main_window() {
  wait_for "$WINDOW_WAIT" window_named Orbelin || fail "the Orbelin window did not appear"
  window_named Orbelin
}

# line1_matches SECONDS [PATTERN]: waits until line 1 matches the extended
# regular expression (by default any clock line "MM/DD HH:MM:SS" and six blanks).
CLOCK_LINE='^[0-9]{2}/[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2} {6}$'
line1_matches() {
  wait_for "$1" sh -c "\"$BIN_DIR/vboard\" show --board 0 | head -n1 | grep -Eq '${2:-$CLOCK_LINE}'"
}

# expect_clock_ticks FIRST: line 1, which showed FIRST, has changed 2.2 s later.
expect_clock_ticks() {
  sleep 2.2
  local later; later=$(lcd_line 1)
  [[ $later != "$1" ]] || fail "the clock does not tick: '$later'"
  note "clock: '$1' then '$later'"
}

# show_text WINDOW TEXT: types TEXT into the edit box and presses 表示.
show_text() {
  focus "$1"
  keys Tab
  type_text "$2"
  keys Tab space
}

# press_to_end KEY...: the keys (ending with Return on 終了) end Orbelin.
press_to_end() {
  keys "$@"
  wait_for 10 sh -c "! kill -0 $ORBELIN_PID" || fail "Enter did not end Orbelin"
}

# close_lone_message SHOT: a message box titled Orbelin is the only window
# (screenshot SHOT_message); Return closes it. Its id is left in MESSAGE_BOX.
close_lone_message() {
  wait_for "$WINDOW_WAIT" window_named Orbelin || fail "no message box"
  sleep 0.5
  shot "$1_message"
  [[ $(visible_window_count '^Orbelin$') -eq 1 ]] || fail "the main window showed before the message was closed"
  MESSAGE_BOX=$(window_named Orbelin)
  focus "$MESSAGE_BOX"
  keys Return
}

# main_window_after_message SHOT: the main window opens once the message is
# closed (its id in MAIN_WINDOW; screenshot SHOT_window).
main_window_after_message() {
  wait_for 10 sh -c "xdotool search --onlyvisible --name '^Orbelin\$' | grep -vqx $MESSAGE_BOX" \
    || fail "the main window did not open after the message"
  MAIN_WINDOW=$(window_named Orbelin)
  shot "$1_window"
}

# message_before_window SHOT: without a board the message comes first, alone;
# closing it opens the main window and Orbelin goes on.
message_before_window() {
  close_lone_message "$1"
  main_window_after_message "$1"
  orbelin_running || fail "Orbelin ended"
}

# orbelin_alone_shows_clock [VAR=VALUE...]: runs $ORBELIN from / with nothing
# in its environment but PATH, DISPLAY, VBOARD_DIR, TZ and the given
# variables, and waits for the clock on line 1: an installed Orbelin finds
# its libraries and the module by itself.
orbelin_alone_shows_clock() {
  env -i -C / PATH=/usr/bin:/bin DISPLAY="$DISPLAY" VBOARD_DIR="$VBOARD_DIR" TZ=UTC "$@" "$ORBELIN" \
    >"$WORK/orbelin.log" 2>&1 &
  ORBELIN_PID=$!
  PIDS+=($ORBELIN_PID)
  line1_matches 10 || fail "$ORBELIN shows no clock: '$(lcd_line 1)'; its output: $(cat "$WORK/orbelin.log")"
}

# install_moved: installs $BUILD_DIR and moves the install to
# $WORK/installed (in $installed; BIN_DIR its bin/), so that only files that
# find each other relative to their own place work.
install_moved() {
  installed="$WORK/installed"
  cmake --install "$BUILD_DIR" --prefix "$WORK/staging" >"$WORK/install.log" || fail "install failed"
  mv "$WORK/staging" "$installed"
  BIN_DIR="$installed/bin"
}

# isolate_orbelin: Orbelin alone in $WORK/bin (its libraries in $WORK/lib,
# where it looks for them), run from $WORK, so that the module search finds
# only what a test puts into $WORK/bin.
isolate_orbelin() {
  mkdir "$WORK/bin" "$WORK/lib"
  cp "$ORBELIN" "$WORK/bin/"
  cp -L "$(dirname "$ORBELIN")/../lib/libQuasel.so.1" "$(dirname "$ORBELIN")/../lib/libBrantor.so.1" "$WORK/lib/"
  ORBELIN="$WORK/bin/Orbelin"
  cd "$WORK"
}

# close_board_message SHOT: the board message is the only window; Return
# closes it, the board is free again and the main window opens (its id in
# MAIN_WINDOW). Screenshots SHOT_message and SHOT_window.
close_board_message() {
  close_lone_message "$1"
  wait_for 10 sh -c "\"$BIN_DIR/vboard\" show --board 0 --json | grep -q '\"held\":false'" \
    || fail "the board is still held after the message: $(lcd_json)"
  main_window_after_message "$1"
}
