#!/usr/bin/env bash
# LCDd (Debian's lcdproc) driving a 20x4 vboard through its serial adapter,
# a client on LCDd's text protocol rewriting all four lines; beside it a
# second LCDd, given the same screen by the same client, drives a bare
# pseudo-terminal reader (pty_reader: reads and drops), the baseline:
#   cpu   vboard's time on a CPU (schedstat) while the client rewrites the
#         screen 8 times a second, as a share of one CPU (target under 5 %),
#         against the bare reader's fed the same stream
#   lost  bytes LCDd tried to write to the terminal that the adapter did not
#         take, while the client rewrites 100 times a second (LCDd itself
#         draws 8 frames a second): LCDd's write calls (/proc/PID/io syscw:
#         one per byte to the line, one per reply line to the client) less
#         its reply lines, and the bytes they wrote (wchar less the replies'
#         bytes), against the adapter's bytes_taken; target 0. LCDd caps
#         itself near 8 frames a second, so this never fills the queue:
#   queue LCDd stopped, 20000 data bytes written straight into the
#         pseudo-terminal as fast as it takes them: the adapter's queue at
#         its fullest, bytes lost, and the time the controller took for them
#         against its own 41 us a character
# Usage: bench/lcdproc/lcdd_bare_reader_bench.sh [BUILD_DIR] [SECONDS (default 30)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
seconds=${2:-30}
vboard=$build/bin/vboard
pty_reader=$build/bench/bin/pty_reader
[[ -x $pty_reader ]] || { echo "no $pty_reader (build with ORBELIN_BUILD_BENCH)" >&2; exit 1; }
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
export VBOARD_DIR=$work/sockets
mkdir -m 700 "$VBOARD_DIR"
port=$(( 20000 + RANDOM % 20000 ))
bare_port=$(( port + 1 ))

"$vboard" --geometry 20x4 --serial "$work/lcd" >/dev/null 2>"$work/vboard.log" &
vboard_pid=$!
pids+=("$vboard_pid")
"$pty_reader" "$work/bare" &
reader_pid=$!
pids+=("$reader_pid")
for _ in $(seq 100); do [[ -L $work/lcd && -L $work/bare ]] && break; sleep 0.05; done
# lcdd_conf DEVICE PORT: the configuration of an LCDd on DEVICE.
lcdd_conf() {
  cat <<CONF
[server]
DriverPath=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/lcdproc/
Driver=hd44780
Bind=127.0.0.1
Port=$2
User=$(id -un)
ServerScreen=no
Heartbeat=off
ReportToSyslog=no
ReportLevel=0
[hd44780]
ConnectionType=lcdserializer
Device=$1
Size=20x4
Keypad=no
Backlight=no
CONF
}
lcdd_conf "$work/lcd" "$port" >"$work/LCDd.conf"
lcdd_conf "$work/bare" "$bare_port" >"$work/LCDd-bare.conf"
"$lcdd" -f -c "$work/LCDd.conf" >"$work/LCDd.log" 2>&1 &
lcdd_pid=$!
pids+=("$lcdd_pid")
"$lcdd" -f -c "$work/LCDd-bare.conf" >"$work/LCDd-bare.log" 2>&1 &
pids+=($!)
for p in "$port" "$bare_port"; do
  for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/$p) 2>/dev/null && break; sleep 0.05; done
done

# The client: one connection to each LCDd (3: vboard's, 4: the bare
# reader's), the same screen on both.
exec 3<>/dev/tcp/127.0.0.1/$port
exec 4<>/dev/tcp/127.0.0.1/$bare_port
cat <&3 >"$work/replies" &
pids+=($!)
cat <&4 >/dev/null &
pids+=($!)
for fd in 3 4; do
  printf 'hello\nscreen_add s\nscreen_set s -priority foreground -heartbeat off\n' >&$fd
  for row in 1 2 3 4; do printf 'widget_add s r%d string\n' "$row" >&$fd; done
done

# rewrite RATE SECONDS: every cell of the screen changed, RATE times a
# second; says how many frames a second it reached.
pattern=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789
exec {nap}<> <(:) # read -t on it: a sleep without a process
rewrite() {
  local rate=$1 count=$(( $1 * $2 )) period=$(( 1000000 / $1 )) frame start now next line
  start=${EPOCHREALTIME/./}
  for (( frame = 0; frame < count; ++frame )); do
    for row in 1 2 3 4; do
      line=$(printf 'widget_set s r%d 1 %d {%s}' "$row" "$row" "${pattern:$(( (frame * 7 + row * 13) % 40 )):20}")
      echo "$line" >&3
      (( lost_phase )) || echo "$line" >&4
    done
    next=$(( start + (frame + 1) * period ))
    now=${EPOCHREALTIME/./}
    if (( next > now )); then read -r -t "$(printf '0.%06d' $(( next - now )))" -u "$nap" || true; fi
  done
  now=${EPOCHREALTIME/./}
  reached=$(awk -v n="$count" -v t=$(( now - start )) 'BEGIN { printf "%.1f", n * 1e6 / t }')
}
on_cpu() { awk '{ print $1 }' "/proc/$1/schedstat"; }
io() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/io"; }
taken() { "$vboard" show --json | sed -n 's/.*"bytes_taken":\([0-9]*\).*/\1/p'; }
# LCDd writes one byte per write call to the line, one line per write call to its client.
reply_bytes() { stat -c %s "$work/replies"; }
reply_lines() { wc -l <"$work/replies"; }

lost_phase=0
rewrite 8 2 # settle
cpu0=$(on_cpu "$vboard_pid"); bare0=$(on_cpu "$reader_pid"); t0=$(date +%s%N)
rewrite 8 "$seconds"
cpu1=$(on_cpu "$vboard_pid"); bare1=$(on_cpu "$reader_pid"); t1=$(date +%s%N)
awk -v c=$(( cpu1 - cpu0 )) -v b=$(( bare1 - bare0 )) -v t=$(( t1 - t0 )) -v r="$reached" 'BEGIN {
  printf "cpu   vboard at %s rewrites/s: %.2f %% of a CPU over %.1f s (target < 5 %%);", r, 100 * c / t, t / 1e9
  printf " bare pty reader fed the same: %.3f %% (ratio %s)\n", 100 * b / t, (b > 0 ? sprintf("%.1f", c / b) : "-") }'

sleep 1
g0=$(stat -c %s "$work/LCDd.log")
w0=$(io "$lcdd_pid" wchar); c0=$(io "$lcdd_pid" syscw); b0=$(reply_bytes); l0=$(reply_lines); k0=$(taken)
lost_phase=1 # vboard's LCDd alone from here
rewrite 100 "$(( seconds < 10 ? seconds : 10 ))"
sleep 1
w1=$(io "$lcdd_pid" wchar); c1=$(io "$lcdd_pid" syscw); b1=$(reply_bytes); l1=$(reply_lines); k1=$(taken)
(( $(stat -c %s "$work/LCDd.log") == g0 )) || echo "(LCDd wrote to its log meanwhile: its writes are counted below too)"
tried=$(( c1 - c0 - (l1 - l0) ))
wrote=$(( w1 - w0 - (b1 - b0) ))
echo "lost  at $reached rewrites/s: LCDd tried to write $tried bytes to the terminal and wrote $wrote;" \
  "the adapter took $(( k1 - k0 )): $(( tried - (k1 - k0) )) lost (target 0)"
"$vboard" show --json | sed -n 's/.*"serial":\({[^}]*}\).*/serial \1/p; s/.*"ignored_while_busy":\([0-9]*\).*/ignored_while_busy \1/p'
"$vboard" show

# The queue: LCDd gone, the pseudo-terminal written straight, as fast as it
# takes the bytes (a blocking writer: what the adapter does not take yet
# waits in the terminal, none is dropped by the kernel).
kill "$lcdd_pid"; wait "$lcdd_pid" 2>/dev/null || true
serial_field() { "$vboard" show --json | sed -n "s/.*\"serial\":{[^}]*\"$1\":\([0-9]*\).*/\1/p"; }
for _ in $(seq 100); do [[ $(serial_field queued) == 0 ]] && break; sleep 0.05; done
burst=20000
k0=$(serial_field bytes_taken); r0=$(serial_field bytes_refused)
: >"$work/queued"
( while :; do serial_field queued >>"$work/queued"; sleep 0.02; done ) &
sampler=$!
pids+=("$sampler")
t0=${EPOCHREALTIME/./}
head -c "$burst" /dev/zero | tr '\0' 'A' >"$work/lcd"
for _ in $(seq 400); do [[ $(serial_field queued) == 0 ]] && break; sleep 0.01; done
t1=${EPOCHREALTIME/./}
kill "$sampler" 2>/dev/null; wait "$sampler" 2>/dev/null || true
k1=$(serial_field bytes_taken); r1=$(serial_field bytes_refused)
fullest=$(sort -n "$work/queued" | tail -n1)
awk -v n="$burst" -v taken=$(( k1 - k0 )) -v refused=$(( r1 - r0 )) -v q="${fullest:-0}" -v us=$(( t1 - t0 )) 'BEGIN {
  printf "queue %d bytes written straight: fullest queue %d of 4096, taken %d, refused %d, lost %d (target 0);", n, q, taken, refused, n - taken
  printf " %.0f ms for them, %.3f of the controller'"'"'s %.0f ms\n", us / 1000, us / (n * 41), n * 41 / 1000 }'

