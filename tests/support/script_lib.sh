# Helpers for the scripts that test an installed copy, an archive or a
# package (tests/install, its win32/archive and win32/setup): a
# private X server, a private virtual board, Orbelin, xdotool to drive it
# and screenshots to look at. Every process a script starts is ended when
# it exits. The scenarios of the build tree's programs are C++
# (tests/scenarios).
set -euo pipefail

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

# The Orbelin a script runs.
ORBELIN="$BIN_DIR/Orbelin"

# window_named TITLE: id of the visible window with exactly that title.
window_named() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1; }

# window_shot WINDOW NAME: a picture of one window's client area.
window_shot() { import -window "$1" "$ARTIFACT_DIR/$2.png"; note "screenshot $ARTIFACT_DIR/$2.png"; }

focus() { xdotool windowfocus --sync "$1"; }
keys() { xdotool key --delay 40 "$@"; }

# How long a script waits for a window to open (Windows programs under Wine
# take longer: a script may set it higher).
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
