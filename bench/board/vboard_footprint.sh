#!/usr/bin/env bash
# What a vboard costs to keep plugged in, for one or more vboard programs
# side by side in one run (their starts taking turns; the first program is
# the reference the others are compared with):
#   start     exec to "board N plugged in" on its stderr, read through a pipe
#   memory    /proc/PID/smaps_rollup once the board answers: resident set,
#             its private and shared parts (which of a library's pages count
#             as shared depends on what other processes map them too), the
#             private pages written (Private_Dirty: heap, stacks, relocated
#             data; the steady figure), and the shared libraries mapped
# each for a headless board, for the same board after one `show --png`, and
# for `--window` (under a private Xvfb) once its window is mapped.
# Medians over ROUNDS starts each; no targets.
# Usage: bench/board/vboard_footprint.sh [ROUNDS (default 15)] [VBOARD...]
#        (default: build/bin/vboard)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
rounds=${1:-15}
shift || true
programs=("$@")
[[ ${#programs[@]} -gt 0 ]] || programs=("$root/build/bin/vboard")
for p in "${programs[@]}"; do [[ -x $p ]] || { echo "no program $p" >&2; exit 2; }; done

work=$(mktemp -d "${TMPDIR:-/tmp}/vboard-footprint.XXXXXX")
chmod 700 "$work"
export VBOARD_DIR=$work
xvfb=
cleanup() {
  [[ -z $xvfb ]] || kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A private X server for the window.
mkfifo "$work/display"
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 number <"$work/display" || { echo "Xvfb did not start" >&2; exit 1; }
x_display=:$number

# plug PROGRAM ARGS...: starts a board, waits until it says it is plugged in;
# sets PID and START_US (exec to plugged in, microseconds).
plug() {
  local fifo=$work/stderr line t0 t1
  rm -f "$fifo"
  mkfifo "$fifo"
  t0=$EPOCHREALTIME
  "$@" >/dev/null 2>"$fifo" &
  PID=$!
  exec {stderr_fd}<"$fifo"
  read -r -t 10 -u "$stderr_fd" line || { echo "$1 did not plug in" >&2; exit 1; }
  t1=$EPOCHREALTIME
  [[ $line == *"plugged in"* ]] || { echo "$1: $line" >&2; exit 1; }
  # Its later lines go nowhere; the pipe stays open so it never blocks.
  START_US=$(( 10#${t1//[.,]/} - 10#${t0//[.,]/} ))
}

unplug() {
  kill "$PID" 2>/dev/null || true
  wait "$PID" 2>/dev/null || true
  exec {stderr_fd}<&-
}

# memory PID: "rss private shared dirty libraries" in kB and a count.
memory() {
  awk '/^Rss:/ {r=$2} /^Shared_(Clean|Dirty):/ {s+=$2} /^Private_(Clean|Dirty):/ {p+=$2} /^Private_Dirty:/ {d=$2}
       END {printf "%d %d %d %d ", r, p, s, d}' "/proc/$1/smaps_rollup"
  awk '$6 ~ /\.so(\.[0-9]+)*$/ {print $6}' "/proc/$1/maps" | sort -u | wc -l
}

# One round of every case for program $1; appends "case start rss private shared dirty libs" lines to $2.
measure() {
  local exe=$1 out=$2
  plug "$exe" --board 0
  "$exe" show --board 0 >/dev/null
  echo "headless $START_US $(memory "$PID")" >>"$out"
  "$exe" show --board 0 --png "$work/lcd.png"
  echo "after-png $START_US $(memory "$PID")" >>"$out"
  unplug

  plug env DISPLAY="$x_display" "$exe" --board 0 --window
  DISPLAY="$x_display" xdotool search --sync --onlyvisible --name '^vboard 0$' >/dev/null
  echo "window $START_US $(memory "$PID")" >>"$out"
  unplug
}

for ((round = 0; round < rounds; ++round)); do
  for i in "${!programs[@]}"; do measure "${programs[$i]}" "$work/figures-$i"; done
done

# median CASE COLUMN FILE
median() {
  awk -v c="$1" -v k="$2" '$1 == c {print $k}' "$3" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}

echo "vboard footprint: medians of $rounds starts each, programs in turns"
printf '%-3s %-10s %10s %9s %12s %11s %10s %5s\n' "" case "start ms" "RSS kB" "private kB" "shared kB" "dirty kB" libs
for i in "${!programs[@]}"; do
  echo "[$i] ${programs[$i]}"
  for c in headless after-png window; do
    printf '%-3s %-10s %10.2f %9d %12d %11d %10d %5d\n' "[$i]" "$c" \
      "$(awk -v us="$(median "$c" 2 "$work/figures-$i")" 'BEGIN {print us / 1000}')" \
      "$(median "$c" 3 "$work/figures-$i")" "$(median "$c" 4 "$work/figures-$i")" \
      "$(median "$c" 5 "$work/figures-$i")" "$(median "$c" 6 "$work/figures-$i")" "$(median "$c" 7 "$work/figures-$i")"
  done
done
for ((i = 1; i < ${#programs[@]}; ++i)); do
  echo "ratios [$i]/[0]:"
  for c in headless after-png window; do
    printf '    %-10s' "$c"
    for k in 2 3 4 5 6; do
      printf ' %s %.3f' "$(sed -n "$((k - 1))p" <<<$'start\nRSS\nprivate\nshared\ndirty')" \
        "$(awk -v a="$(median "$c" "$k" "$work/figures-$i")" -v b="$(median "$c" "$k" "$work/figures-0")" \
             'BEGIN {print (b > 0) ? a / b : 0}')"
    done
    echo
  done
done
