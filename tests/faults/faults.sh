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
