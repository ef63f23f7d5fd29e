#!/usr/bin/env bash
# LCDd (Debian's lcdproc) driving a 20x4 vboard through its serial adapter,
# a client on LCDd's text protocol rewriting all four lines; the 8-bit
# adapter (lcdserializer, the baseline) and a 4-bit one (vdr-lcd: every byte
# two nibbles on the controller's bus, after the adapter's 4-bit start-up)
# side by side in one run, each on a board and an LCDd of its own:
#   cpu   vboard's time on a CPU (schedstat) as a share of one CPU, while the
#         client rewrites the screen 8 times a second at LCDd's default pace
#         (8 frames a second), and while LCDd draws 100 frames a second
#         (FrameInterval=10000) of four marquee scrollers that move every
#         frame; target under 5 % for both adapters, and the 4-bit one
#         within a little of the 8-bit one
#   lost  bytes LCDd tried to write to the terminal that the adapter did not
#         take, at 100 frames a second (and how many a second): LCDd's write calls (/proc/PID/io
#         syscw: one per byte to the line, one per reply line to the client)
#         less its reply lines, and the bytes they wrote (wchar less the
#         replies' bytes), against the adapter's bytes_taken; target 0
# Usage: bench/lcdproc/lcdd_serial_bench.sh [BUILD_DIR] [SECONDS (default 30)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-30}
vboard=$build/bin/vboard
lcdd=/usr/sbin/LCDd
[[ -x $lcdd ]] || { echo "no $lcdd (Debian package lcdproc)" >&2; exit 1; }

work=$(mktemp -d)
chmod 700 "$work"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)

pattern=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789
exec {nap}<> <(:) # read -t on it: a sleep without a process
on_cpu() { awk '{ print $1 }' "/proc/$1/schedstat"; }
io() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/io"; }

# start NAME FRAMING FRAME_INTERVAL_US: a board and an LCDd of their own in
# $work/NAME, and a client connected on descriptor 3 with four string widgets.
start() {
  local name=$1 framing=$2 interval=$3 dir=$work/$1 port=$(( 20000 + RANDOM % 20000 ))
  mkdir -m 700 "$dir" "$dir/sockets"
  VBOARD_DIR=$dir/sockets "$vboard" --geometry 20x4 --serial "$dir/lcd" --framing "$framing" >/dev/null 2>"$dir/vboard.log" &
  vboard_pid=$!
  pids+=("$vboard_pid")
  for _ in $(seq 100); do [[ -L $dir/lcd ]] && break; sleep 0.05; done
  cat >"$dir/LCDd.conf" <<CONF
[server]
DriverPath=/usr/lib/$multiarch/lcdproc/
Driver=hd44780
Bind=127.0.0.1
Port=$port
User=$(id -un)
ServerScreen=no
Heartbeat=off
FrameInterval=$interval
ReportToSyslog=no
ReportLevel=0
[hd44780]
ConnectionType=$framing
Device=$dir/lcd
Size=20x4
Keypad=no
Backlight=no
CONF
  "$lcdd" -f -c "$dir/LCDd.conf" >"$dir/LCDd.log" 2>&1 &
  lcdd_pid=$!
  pids+=("$lcdd_pid")
  for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.05; done
  exec 3<>/dev/tcp/127.0.0.1/$port
  replies=$dir/replies
  cat <&3 >"$replies" &
  pids+=($!)
  printf 'hello\nscreen_add s\nscreen_set s -priority foreground -heartbeat off\n' >&3
  for row in 1 2 3 4; do printf 'widget_add s r%d string\n' "$row" >&3; done
  board_dir=$dir/sockets
  log=$dir/LCDd.log
}
# stop: ends this case's board, LCDd and client reader (by pid).
stop() {
  exec 3>&-
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  pids=()
}
taken() { VBOARD_DIR=$board_dir "$vboard" show --json | sed -n 's/.*"bytes_taken":\([0-9]*\).*/\1/p'; }
# LCDd writes one byte per write call to the line, one line per write call to its client.
reply_bytes() { stat -c %s "$replies"; }
reply_lines() { wc -l <"$replies"; }

# rewrite RATE SECONDS: every cell of the screen changed, RATE times a
# second; says how many frames a second it reached.
rewrite() {
  local rate=$1 count=$(( $1 * $2 )) period=$(( 1000000 / $1 )) frame start now next
  start=${EPOCHREALTIME/./}
  for (( frame = 0; frame < count; ++frame )); do
    for row in 1 2 3 4; do
      printf 'widget_set s r%d 1 %d {%s}\n' "$row" "$row" "${pattern:$(( (frame * 7 + row * 13) % 40 )):20}" >&3
    done
    next=$(( start + (frame + 1) * period ))
    now=${EPOCHREALTIME/./}
    if (( next > now )); then read -r -t "$(printf '0.%06d' $(( next - now )))" -u "$nap" || true; fi
  done
  now=${EPOCHREALTIME/./}
  reached=$(awk -v n="$count" -v t=$(( now - start )) 'BEGIN { printf "%.1f", n * 1e6 / t }')
}

# cpu_share COMMAND...: vboard's share of a CPU while COMMAND runs.
cpu_share() {
  local cpu0 cpu1 t0 t1
  cpu0=$(on_cpu "$vboard_pid"); t0=$(date +%s%N)
  "$@"
  cpu1=$(on_cpu "$vboard_pid"); t1=$(date +%s%N)
  share=$(awk -v c=$(( cpu1 - cpu0 )) -v t=$(( t1 - t0 )) 'BEGIN { printf "%.2f", 100 * c / t }')
  elapsed=$(( t1 - t0 ))
}
pause() { read -r -t "$1" -u "$nap" || true; }
# Four marquee scrollers, one a row, each moving a cell every frame.
scrollers() {
  for row in 1 2 3 4; do
    printf 'widget_del s r%d\nwidget_add s r%d scroller\nwidget_set s r%d 1 %d 20 %d m 1 {%s}\n' \
      "$row" "$row" "$row" "$row" "$row" "${pattern:$(( row * 5 ))}${pattern:0:$(( row * 5 ))}" >&3
  done
}

# measure FRAMING: one row of figures.
measure() {
  local framing=$1 w0 w1 c0 c1 b0 b1 l0 l1 k0 k1 g0 tried
  start "$framing-8fps" "$framing" 125000
  rewrite 8 2 # settle
  cpu_share rewrite 8 "$seconds"
  cpu8=$share reached8=$reached
  stop
  start "$framing-100fps" "$framing" 10000
  scrollers
  pause 2
  g0=$(stat -c %s "$log")
  # LCDd stopped while its counters and the adapter's are read, so that both
  # count the same bytes (the adapter takes what is in the terminal meanwhile).
  kill -STOP "$lcdd_pid"; pause 0.2
  w0=$(io "$lcdd_pid" wchar); c0=$(io "$lcdd_pid" syscw); b0=$(reply_bytes); l0=$(reply_lines); k0=$(taken)
  kill -CONT "$lcdd_pid"
  cpu_share pause "$seconds"
  kill -STOP "$lcdd_pid"; pause 0.2
  w1=$(io "$lcdd_pid" wchar); c1=$(io "$lcdd_pid" syscw); b1=$(reply_bytes); l1=$(reply_lines); k1=$(taken)
  kill -CONT "$lcdd_pid"
  (( $(stat -c %s "$log") == g0 )) || echo "($framing: LCDd wrote to its log meanwhile: its writes are counted below too)"
  tried=$(( c1 - c0 - (l1 - l0) ))
  wrote=$(( w1 - w0 - (b1 - b0) ))
  lost=$(( tried - (k1 - k0) ))
  printf '%-14s %-6s cpu at %s rewrites/s: %5s %%   at 100 frames/s (%d bytes/s): %5s %%   lost: LCDd tried %d bytes, wrote %d, the adapter took %d: %d lost\n' \
    "$framing" "$2" "$reached8" "$cpu8" $(( tried * 1000000000 / elapsed )) "$share" "$tried" "$wrote" $(( k1 - k0 )) "$lost"
  VBOARD_DIR=$board_dir "$vboard" show --json |
    sed -n 's/.*"serial":\({[^}]*}\).*/  serial \1/p; s/.*"ignored_while_busy":\([0-9]*\).*/  ignored_while_busy \1/p'
  stop
  eval "cpu100_$3=$share lost_$3=$lost"
}

echo "targets: under 5 % of a CPU, 0 bytes lost, for both adapters"
measure lcdserializer 8-bit base
measure vdr-lcd 4-bit four
awk -v b="$cpu100_base" -v f="$cpu100_four" 'BEGIN {
  printf "4-bit / 8-bit CPU at 100 frames/s: %.2f (%s %% against %s %%)\n", (b > 0 ? f / b : 0), f, b }'
