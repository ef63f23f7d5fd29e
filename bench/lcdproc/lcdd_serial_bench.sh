#!/usr/bin/env bash
# LCDd (Debian's lcdproc) driving a 20x4 vboard through its serial adapter,
# a client on LCDd's text protocol rewriting all four lines:
#   cpu   vboard's time on a CPU (schedstat) while the client rewrites the
#         screen 8 times a second, as a share of one CPU; target under 5 %
#   lost  bytes LCDd tried to write to the terminal that the adapter did not
#         take, while the client rewrites 100 times a second (LCDd itself
#         draws 8 frames a second): LCDd's write calls (/proc/PID/io syscw:
#         one per byte to the line, one per reply line to the client) less
#         its reply lines, and the bytes they wrote (wchar less the replies'
#         bytes), against the adapter's bytes_taken; target 0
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
export VBOARD_DIR=$work/sockets
mkdir -m 700 "$VBOARD_DIR"
port=$(( 20000 + RANDOM % 20000 ))

"$vboard" --geometry 20x4 --serial "$work/lcd" >/dev/null 2>"$work/vboard.log" &
vboard_pid=$!
pids+=("$vboard_pid")
for _ in $(seq 100); do [[ -L $work/lcd ]] && break; sleep 0.05; done
cat >"$work/LCDd.conf" <<CONF
[server]
DriverPath=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/lcdproc/
Driver=hd44780
Bind=127.0.0.1
Port=$port
User=$(id -un)
ServerScreen=no
Heartbeat=off
ReportToSyslog=no
ReportLevel=0
[hd44780]
ConnectionType=lcdserializer
Device=$work/lcd
Size=20x4
Keypad=no
Backlight=no
CONF
"$lcdd" -f -c "$work/LCDd.conf" >"$work/LCDd.log" 2>&1 &
lcdd_pid=$!
pids+=("$lcdd_pid")
for _ in $(seq 100); do (exec 3<>/dev/tcp/127.0.0.1/$port) 2>/dev/null && break; sleep 0.05; done

exec 3<>/dev/tcp/127.0.0.1/$port
cat <&3 >"$work/replies" &
pids+=($!)
printf 'hello\nscreen_add s\nscreen_set s -priority foreground -heartbeat off\n' >&3
for row in 1 2 3 4; do printf 'widget_add s r%d string\n' "$row" >&3; done

# rewrite RATE SECONDS: every cell of the screen changed, RATE times a
# second; says how many frames a second it reached.
pattern=ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789
exec {nap}<> <(:) # read -t on it: a sleep without a process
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
on_cpu() { awk '{ print $1 }' "/proc/$1/schedstat"; }
io() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/io"; }
taken() { "$vboard" show --json | sed -n 's/.*"bytes_taken":\([0-9]*\).*/\1/p'; }
# LCDd writes one byte per write call to the line, one line per write call to its client.
reply_bytes() { stat -c %s "$work/replies"; }
reply_lines() { wc -l <"$work/replies"; }

rewrite 8 2 # settle
cpu0=$(on_cpu "$vboard_pid"); t0=$(date +%s%N)
rewrite 8 "$seconds"
cpu1=$(on_cpu "$vboard_pid"); t1=$(date +%s%N)
awk -v c=$(( cpu1 - cpu0 )) -v t=$(( t1 - t0 )) -v r="$reached" 'BEGIN {
  printf "cpu   vboard at %s rewrites/s: %.2f %% of a CPU over %.1f s (target < 5 %%)\n", r, 100 * c / t, t / 1e9 }'

sleep 1
g0=$(stat -c %s "$work/LCDd.log")
w0=$(io "$lcdd_pid" wchar); c0=$(io "$lcdd_pid" syscw); b0=$(reply_bytes); l0=$(reply_lines); k0=$(taken)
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
