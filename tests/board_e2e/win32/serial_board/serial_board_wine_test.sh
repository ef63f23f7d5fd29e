#!/usr/bin/env bash
# hello.exe and read_back.exe under Wine on a serial board: the boards file
# names COMn, which the prefix maps (dosdevices/comN) to the pseudo-terminal
# of a native vboard's serial adapter; what they write shows in vboard show,
# and read_back prints what the library's model says. Then a program that
# holds the board: a second open of it gives no board, and when the
# pseudo-terminal closes under it (its vboard ends) the next call gives
# BRT_ERROR_NO_DEVICE and the one after BRT_ERROR_DEAD.
set -euo pipefail
: "${HOST_VBOARD:?}" "${BOARD_BIN:?}" "${MODULE_DIR:?}" "${WINE_RUN:?}" "${WINE_PREFIX:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/serial-wine.XXXXXX")
chmod 700 "$work"
export VBOARD_DIR="$work/vboard"
port=com$(( 100 + $$ % 150 ))
link="$WINE_PREFIX/dosdevices/$port"
vboard_pid=
cleanup() {
  [[ -n $vboard_pid ]] && kill "$vboard_pid" 2>/dev/null && wait "$vboard_pid" 2>/dev/null || true
  [[ -L $link && $(readlink "$link") == "$work/lcd" ]] && rm -f "$link"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
wait_for() {
  local deadline=$(( $(date +%s) + $1 )); shift
  until "$@" >/dev/null 2>&1; do (( $(date +%s) < deadline )) || return 1; sleep 0.05; done
}
line1() { "$HOST_VBOARD" show --board 0 | head -n1; }

"$HOST_VBOARD" --board 0 --geometry 20x2 --serial "$work/lcd" >"$work/vboard.log" 2>&1 &
vboard_pid=$!
wait_for 10 test -L "$work/lcd" || fail "vboard made no serial link: $(cat "$work/vboard.log")"
[[ ! -e $link ]] || fail "$link is taken"
ln -s "$work/lcd" "$link"
printf 'board 0 serial %s\n' "${port^^}" >"$work/boards.conf"
export BRANTOR_BOARDS="Z:${work//\//\\}\\boards.conf"

run() { (cd "$MODULE_DIR" && "$WINE_RUN" "$WINE_PREFIX" "$BOARD_BIN/$1.exe") >"$work/$1.out" 2>&1; }
run hello || fail "hello.exe failed: $(cat "$work/hello.out")"
wait_for 10 sh -c "'$HOST_VBOARD' show --board 0 | head -n1 | grep -qx 'HELLO *'" || fail "line 1 shows '$(line1)'"

run read_back || fail "read_back.exe failed: $(cat "$work/read_back.out")"
printf -v expected 'busy flag: 0\naddress counter: 0x09\nline 1: "READ BACK           "'
[[ $(tr -d '\r' <"$work/read_back.out") == "$expected" ]] || fail "read_back.exe printed: $(cat "$work/read_back.out")"
wait_for 10 sh -c "'$HOST_VBOARD' show --board 0 | head -n1 | grep -qx 'READ BACK *'" || fail "line 1 shows '$(line1)'"
(cd "$MODULE_DIR" && exec "$WINE_RUN" "$WINE_PREFIX" "$BOARD_BIN/serial_holder.exe") >"$work/holder.out" 2>&1 &
holder_pid=$!
wait_for 30 grep -q '^writing' "$work/holder.out" || fail "serial_holder.exe: $(cat "$work/holder.out")"
wait_for 10 sh -c "'$HOST_VBOARD' show --board 0 | head -n1 | grep -qx 'HOLDING *'" || fail "line 1 shows '$(line1)'"
grep -qx 'second open: 0' <(tr -d '\r' <"$work/holder.out") || fail "a second open of the held line: $(cat "$work/holder.out")"
kill "$vboard_pid"
wait "$vboard_pid" 2>/dev/null || true
vboard_pid=
wait_for 30 sh -c "! kill -0 $holder_pid 2>/dev/null" || fail "serial_holder.exe went on after its line closed: $(cat "$work/holder.out")"
wait "$holder_pid" || fail "serial_holder.exe failed: $(cat "$work/holder.out")"
grep -qx 'BRT_ERROR_NO_DEVICE then BRT_ERROR_DEAD' <(tr -d '\r' <"$work/holder.out") \
  || fail "with its line closed serial_holder.exe got: $(cat "$work/holder.out")"
grep -qx 'close: BRT_ERROR_DEAD' <(tr -d '\r' <"$work/holder.out") || fail "serial_holder.exe's close: $(cat "$work/holder.out")"
echo "PASS: hello.exe, read_back.exe and a program whose line goes away, on $port"
