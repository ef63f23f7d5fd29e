#!/usr/bin/env bash
# Faults injected into the real programs: the real Orbelin on a real vboard
# under a private Xvfb, driven with xdotool; and a real vboard under hostile
# peers while a holder times its calls. Usage: faults.sh SCENARIO [ARG]
# Every process started here is ended when the script exits (lib.sh).
source "$(dirname "$0")/../e2e/lib.sh"
: "${RAW_CLIENT:?RAW_CLIENT: the raw socket client}"
: "${BOARD_HOLDER:?BOARD_HOLDER: the timing holder}"
: "${HOSTILE_PEER:?HOSTILE_PEER: the hostile peer}"

SOCKET="$VBOARD_DIR/board-0.sock"
TRANSFER_TIMEOUT_MS=1000

main_window() {
  wait_for 10 window_named Orbelin || fail "the Orbelin window did not appear"
  window_named Orbelin
}

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
window_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'; }
window_hash() { import -window "$1" rgb:- 2>/dev/null | md5sum | cut -d' ' -f1; }

# Puts the focus on the "表示" button (no blinking caret on a button, so the
# window's picture changes only when the focus moves).
focus_display_button() {
  focus "$1"
  keys Tab Tab
  sleep 0.3
}

# key_latency WIN KEY: presses KEY and prints the milliseconds until the
# window's picture changes (the program handled the key and repainted);
# 9999 when it did not within 5 s.
key_latency() {
  local win=$1 key=$2 before start
  before=$(window_hash "$win")
  start=$(now_ms)
  xdotool key "$key"
  while [[ $(window_hash "$win") == "$before" ]]; do
    (( $(now_ms) - start < 5000 )) || { echo 9999; return; }
  done
  echo $(( $(now_ms) - start ))
}

# sample_latencies WIN COUNT: COUNT key presses moving the focus between the
# two buttons and back, one every 300 ms; prints the latencies.
sample_latencies() {
  local win=$1 i
  for (( i = 0; i < $2; i++ )); do
    if (( i % 2 == 0 )); then key_latency "$win" Tab; else key_latency "$win" shift+Tab; fi
    sleep 0.3
  done
}

clock_ticks() {
  local first; first=$(lcd_line 1)
  wait_for 3 sh -c "[ \"\$(\"$BIN_DIR/vboard\" show --board 0 | head -n1)\" != \"$first\" ]"
}

start_ticking() {
  start_x
  start_board --trace
  start_orbelin
  WIN=$(main_window)
  wait_for 5 sh -c "\"$BIN_DIR/vboard\" show --board 0 | head -n1 | grep -Eq '^[0-9]{2}/[0-9]{2} '" \
    || fail "Orbelin shows no clock: '$(lcd_line 1)'"
}

# No message box came up: the only window with the program's title is the main one.
no_message_boxes() {
  local count; count=$(visible_window_count '^Orbelin$')
  [[ $count -eq 1 ]] || { shot "faults_$SCENARIO"; fail "$count windows titled Orbelin (message boxes?)"; }
}

# Escape (Cancel) ends the program; its last board calls must not hang on
# the dead connection: it is gone well within one transfer timeout.
close_promptly() {
  focus "$WIN"
  local start; start=$(now_ms)
  keys Escape
  # The window goes once the dialog has let go of the board (detach and
  # close run while it is being destroyed); what the process does after
  # that, such as a sanitizer's leak check, is not the board's wait.
  while window_viewable "$WIN"; do
    (( $(now_ms) - start < 5000 )) || fail "the window was still there 5 s after Escape"
  done
  local took=$(( $(now_ms) - start )) rc=0
  wait_for 20 sh -c "! kill -0 $ORBELIN_PID" || fail "Orbelin did not end after Escape"
  local ended=$(( $(now_ms) - start ))
  wait "$ORBELIN_PID" || rc=$?
  note "closed in $took ms (the process ended after $ended ms), exit code $rc"
  (( rc < 128 )) || { cat "$WORK/orbelin.log"; fail "Orbelin ended by signal $((rc - 128))"; }
  (( took < TRANSFER_TIMEOUT_MS )) || fail "closing took $took ms: a call waited for a transfer timeout"
}

max_of() { printf '%s\n' "$@" | sort -n | tail -n1; }

# usual_latency WIN: the slowest of 6 key presses with the board answering,
# what a press takes on this machine as it is: on a busy one the screenshots
# that time it take hundreds of milliseconds themselves.
usual_latency() { max_of $(sample_latencies "$1" 6); }

# The board is killed: every later call fails at once (no device).
scenario_board_killed() {
  start_ticking
  focus_display_button "$WIN"
  local usual; usual=$(usual_latency "$WIN")
  kill -KILL "$VBOARD_PID"
  sleep 2.5
  orbelin_running || fail "Orbelin ended when the board went away"
  local samples; samples=($(sample_latencies "$WIN" 8))
  note "key-press latencies with the board answering (ms, the slowest): $usual; after the kill: ${samples[*]}"
  local worst; worst=$(max_of "${samples[@]}")
  # A press that waited for a transfer timeout would take that much more.
  (( worst < usual + TRANSFER_TIMEOUT_MS * 7 / 10 )) || fail "a key press waited $worst ms"
  no_message_boxes
  close_promptly
}

# The board stops answering: the next call waits one transfer timeout, the
# handle is dead from then on, and every later call fails at once.
scenario_board_stopped() {
  start_ticking
  focus_display_button "$WIN"
  local usual s; usual=$(usual_latency "$WIN")
  local slow_ms=$(( usual + 300 > 400 ? usual + 300 : 400 ))
  kill -STOP "$VBOARD_PID"
  local samples; samples=($(sample_latencies "$WIN" 14))
  kill -CONT "$VBOARD_PID"
  note "key-press latencies with the board answering (ms, the slowest): $usual; while it is stopped: ${samples[*]}"
  local slow=0 seen_slow=0 after=()
  for s in "${samples[@]}"; do
    if (( s >= slow_ms )); then slow=$((slow + 1)); seen_slow=1; elif (( seen_slow )); then after+=("$s"); fi
    (( s < TRANSFER_TIMEOUT_MS + slow_ms + 200 )) || fail "a key press waited $s ms, longer than one transfer timeout"
  done
  (( slow <= 1 )) || fail "the window froze $slow times"
  # The one wait may fall between two presses, so that none shows it.
  (( seen_slow )) || after=("${samples[@]}")
  (( ${#after[@]} >= 5 )) || fail "too few samples after the freeze: ${samples[*]}"
  grep -q 'puts' "$WORK/vboard.log" || fail "the board saw no clock line before it stopped"
  orbelin_running || fail "Orbelin ended"
  no_message_boxes
  close_promptly
}

# The board is unplugged and plugged in again: the program carries on with
# its dead handle (no reconnection), and the new board stays untouched and free.
scenario_board_restarted() {
  start_ticking
  focus_display_button "$WIN"
  local usual; usual=$(usual_latency "$WIN")
  kill -TERM "$VBOARD_PID"
  wait "$VBOARD_PID" 2>/dev/null || true
  start_board --trace
  sleep 2.5
  orbelin_running || fail "Orbelin ended when the board was plugged in again"
  no_message_boxes
  grep -q '"held":false' <<<"$(lcd_json)" || fail "the new board is held: $(lcd_json)"
  [[ -z "$(lcd_line 1 | tr -d ' ')" ]] || fail "the new board shows '$(lcd_line 1)': the old handle reached it"
  # The focus is still on the button (the presses above went there and back).
  local samples; samples=($(sample_latencies "$WIN" 4))
  note "key-press latencies with the board answering (ms, the slowest): $usual; after the restart: ${samples[*]}"
  (( $(max_of "${samples[@]}") < usual + TRANSFER_TIMEOUT_MS * 7 / 10 )) || fail "a key press waited: ${samples[*]}"
  close_promptly
  "$BIN_DIR/vboard" show --board 0 >/dev/null || fail "the new board went away"
}

# make_bad_module KIND PATH: a broken Quasel.atf of the given kind.
make_bad_module() {
  local good="$BIN_DIR/Quasel.atf" size
  size=$(stat -c %s "$good")
  case $1 in
    empty) : >"$2" ;;
    truncated) head -c $((size / 2)) "$good" >"$2" ;;
    wrong_magic) { printf 'XATF'; tail -c +5 "$good"; } >"$2" ;;
    bad_crc) # the last byte of the CRC, changed
             local last; last=$(tail -c 1 "$good" | od -An -tu1 | tr -d ' ')
             { head -c $((size - 1)) "$good"; printf "\\x$(printf %02x $(( last ^ 1 )))"; } >"$2" ;;
    noise) head -c $((10 * 1024 * 1024)) /dev/urandom >"$2" ;;
    directory) mkdir "$2" ;;
    unreadable) cp "$good" "$2"; chmod 000 "$2" ;;
    *) fail "unknown bad module kind $1" ;;
  esac
}

# A broken module file where the search finds it: the download message,
# the board free again, and the program goes on working without a board.
scenario_bad_module() {
  local kind=$1
  start_x
  start_board --trace
  isolate_orbelin
  make_bad_module "$kind" "$WORK/bin/Quasel.atf"
  PATH=/usr/bin:/bin start_orbelin
  close_board_message "faults_bad_module_$kind"
  WIN=$MAIN_WINDOW
  note "board trace: $(grep -E 'download|close|open' "$WORK/vboard.log" | tr '\n' ';')"
  grep -q 'close' "$WORK/vboard.log" || fail "the board was not closed"
  if grep -q 'download' "$WORK/vboard.log"; then
    ! grep 'download' "$WORK/vboard.log" | grep 'BRT_SUCCESS' >/dev/null || fail "the board took the bad module"
  fi
  grep -q 'puts\|user ' "$WORK/vboard.log" && fail "user commands reached the board after a failed download"
  focus "$WIN"
  keys Tab
  type_text "ABC"
  keys Tab space
  sleep 0.5
  orbelin_running || fail "Orbelin ended"
  no_message_boxes
  close_promptly
}

# hex_request OP A: a well-formed request frame (no data).
hex_request() { printf '18000000%02x020000%08x00000000000000000000000000000000' "$1" "$2"; }
# The request a viewer sends: a snapshot of the lines (op 8, kind 0).
SNAPSHOT=$(hex_request 8 0)

# The owner's program keeps its clock going on the board it holds.
owner_still_served() {
  clock_ticks || fail "the clock stopped after $1"
  grep -q '"held":true' <<<"$(lcd_json)" || fail "the owner lost the board after $1"
}

# Clients that break the protocol are dropped, one at a time, while the
# owner goes on being served.
scenario_malformed_client() {
  start_ticking
  local name hex result
  local -A cases=(
    [unknown_op]="10000000$(printf '%02x' 99)010000000000000000000000000000000"
    [wrong_version]="1000000008090000000000000000000000000000"
    [oversized_frame]="ffffff7f0000000000000000"
    [short_payload]="0300000008010000"
    [open_taken_board]="$(hex_request 1 0)"
  )
  for name in "${!cases[@]}"; do
    hex=${cases[$name]}
    result=$("$RAW_CLIENT" "$SOCKET" "$hex") || true
    note "$name: $result"
    case $name in
      open_taken_board) [[ $result == reply\ * && $result != "reply 0400000000000000" ]] \
                          || fail "a second client got the owner's board: $result" ;;
      *) [[ $result == dropped ]] || fail "$name: the board did not drop the connection: $result" ;;
    esac
    owner_still_served "$name"
  done
  # Half a frame and then nothing: the board keeps serving the owner meanwhile.
  "$RAW_CLIENT" "$SOCKET" "10000000080100" >/dev/null &
  PIDS+=($!)
  owner_still_served "half a frame"
  orbelin_running || fail "Orbelin ended"
}

# Another user's process: the socket directory keeps it out; and even with
# the directory opened up, the board refuses the connection by its peer's
# user id. The owner goes on being served.
scenario_other_user() {
  [[ $(id -u) -eq 0 ]] && command -v setpriv >/dev/null || { echo "SKIP: needs root and setpriv"; exit 77; }
  start_ticking
  local as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  local raw="$WORK/raw_client"
  cp "$RAW_CLIENT" "$raw"
  chmod 755 "$WORK" "$raw"
  local result
  result=$("${as_nobody[@]}" "$raw" "$SOCKET" "$SNAPSHOT") || true
  note "another user, private directory: $result"
  [[ $result == refused:* ]] || fail "another user reached the socket: $result"
  chmod 711 "$VBOARD_DIR"
  chmod 777 "$SOCKET"
  result=$("${as_nobody[@]}" "$raw" "$SOCKET" "$SNAPSHOT") || true
  chmod 700 "$VBOARD_DIR"
  note "another user, directory opened up: $result"
  [[ $result == dropped ]] || fail "the board answered another user: $result"
  grep -q 'refused a connection from another user' "$WORK/vboard.log" || fail "the board did not note the refusal"
  owner_still_served "another user's connection"
  [[ $("$RAW_CLIENT" "$SOCKET" "$SNAPSHOT") == reply\ * ]] || fail "the owner's own viewer is refused"
}

# --- The board under misbehaving peers of its own user: a holder timing its
# calls (board_holder) while a hostile peer (hostile_peer) speaks the wire
# format at the board. Broad bounds only: no call may fail, and the worst
# round trip stays well under the transfer timeout.
HOLD_SECONDS=4
WORST_ALLOWED_US=$(( TRANSFER_TIMEOUT_MS * 1000 / 2 ))

# hostile SECONDS MODE [ARGS...]: a hostile peer on board 0 for SECONDS.
hostile() {
  "$HOSTILE_PEER" "$2" "$SOCKET" "$1" "${@:3}" >"$WORK/hostile.log" 2>&1 &
  HOSTILE_PID=$!
  PIDS+=($HOSTILE_PID)
}

# hold_board: the holder, run where the module search finds Quasel.atf;
# fails the test on a failed call or a round trip near the timeout.
hold_board() {
  local out rc=0
  out=$(cd "$BIN_DIR" && "$BOARD_HOLDER" "$HOLD_SECONDS") || rc=$?
  note "holder: $out"
  (( rc == 0 )) || fail "the holder's calls failed ($rc): $out"
  local worst; worst=$(sed -n 's/.*worst_us=\([0-9]*\).*/\1/p' <<<"$out")
  (( worst < WORST_ALLOWED_US )) || fail "a round trip took $worst us"
}

show_answers() {
  "$BIN_DIR/vboard" show --board 0 >/dev/null || fail "vboard show got no answer $1"
}

# hostile_summary: waits for the hostile peer to end and notes what it did.
hostile_summary() {
  wait_for 10 sh -c "! kill -0 $HOSTILE_PID" || fail "the hostile peer did not end"
  wait "$HOSTILE_PID" 2>/dev/null || true
  note "hostile peer: $(cat "$WORK/hostile.log")"
}

# One connection sends hundreds of picture requests in one write, again and
# again, and reads the replies: the holder is still served in time.
scenario_pipelined_burst() {
  start_board --trace
  hostile $(( HOLD_SECONDS + 1 )) burst 819 png
  sleep 0.5
  hold_board
  hostile_summary
  grep -q 'complete' "$WORK/hostile.log" || fail "the bursting peer was not served at all"
}

# Peers pipeline requests and never read a reply: the board does not wait
# on them, and drops them once their replies pile up.
scenario_never_reading() {
  start_board --trace
  hostile $(( HOLD_SECONDS + 1 )) deaf 5
  sleep 0.5
  hold_board
  show_answers "while peers do not read"
  hostile_summary
  grep -q 'does not read its replies' "$WORK/vboard.log" || fail "the board kept peers that never read"
}

# More idle and half-sent connections than the board has room for, kept up:
# a new host still opens the board, viewers are answered, and Orbelin
# started meanwhile shows its clock with no message.
scenario_idle_crowd() {
  start_x
  start_board --trace
  hostile $(( HOLD_SECONDS + 8 )) crowd 40
  sleep 2.5 # past the idle limit: the crowd has been closed and came back
  show_answers "with the table full"
  hold_board
  start_orbelin
  WIN=$(main_window)
  wait_for 5 sh -c "\"$BIN_DIR/vboard\" show --board 0 | head -n1 | grep -Eq '^[0-9]{2}/[0-9]{2} '" \
    || fail "Orbelin shows no clock among the crowd: '$(lcd_line 1)'"
  shot faults_idle_crowd
  no_message_boxes
  show_answers "after the holder"
  hostile_summary
}

socket_identity() { stat -c '%d:%i' "$SOCKET"; }

# A second board on the same socket while the first is stopped with its
# listen queue full: it refuses, and the first keeps its socket.
scenario_second_board() {
  start_board
  local first; first=$(socket_identity)
  kill -STOP "$VBOARD_PID"
  "$HOSTILE_PEER" backlog "$SOCKET" 30 >"$WORK/hostile.log" 2>&1 &
  HOSTILE_PID=$!
  PIDS+=($HOSTILE_PID)
  wait_for 10 grep -q filled "$WORK/hostile.log" || fail "the listen queue did not fill"
  note "$(cat "$WORK/hostile.log")"
  local out rc=0
  out=$(timeout 10 "$BIN_DIR/vboard" --board 0 2>&1) || rc=$?
  note "second vboard ($rc): $out"
  (( rc != 0 && rc != 124 )) || fail "a second vboard took the stopped board's socket"
  grep -q 'another board is there' <<<"$out" || fail "no clear message: $out"
  [[ $(socket_identity) == "$first" ]] || fail "the socket was replaced"
  kill -TERM "$HOSTILE_PID"
  kill -CONT "$VBOARD_PID"
  wait_for 5 "$BIN_DIR/vboard" show --board 0 || fail "the first board no longer answers"
}

# The first board's socket is moved away and a second board takes the
# path: when the first ends, it leaves the second one's socket alone.
scenario_socket_taken_over() {
  start_board
  local first_pid=$VBOARD_PID
  mv "$SOCKET" "$WORK/moved.sock"
  start_board
  local second; second=$(socket_identity)
  kill -TERM "$first_pid"
  wait "$first_pid" 2>/dev/null || true
  [[ -S $SOCKET && $(socket_identity) == "$second" ]] || fail "the first board removed the second one's socket"
  show_answers "from the second board"
}

SCENARIO=$1
"scenario_$1" "${@:2}"
echo "PASS: $*"
