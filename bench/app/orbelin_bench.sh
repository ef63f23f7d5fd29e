#!/usr/bin/env bash
# Orbelin against the same dialog written directly on the toolkit, each on
# its own virtual board, side by side in one run:
#   start-up  exec to the window mapped (the X server's MapNotify, read
#             through a pipe from xev) and exec to the first clock write
#             (the board's trace, read through a pipe); each line stamped
#             with the shell's microsecond clock as it arrives; 20 starts
#             each, the two sides taking turns; medians
#   memory    resident set 3 s after start
#   CPU       time on a CPU per clock tick over the whole ticking run but
#             its first 5 s, all threads (schedstat); both dialogs start
#             with the focus on 終了, so neither blinks an edit box's cursor.
#             Shown without a target: at 0.1-0.3 ms a tick it moves by more
#             than a tenth between runs on a shared machine
#   ticks     intervals between clock writes and the seconds they show
# On Linux the baseline is plain Qt (qt_clock_dialog) in the font Orbelin's
# dialog resolves (IPAPGothic at 9 pt); with --windows, Orbelin.exe,
# vboard.exe and the baseline on plain user32 (plain_clock_dialog.exe, the
# same dialog template and so the same font) of a Windows build run under
# Wine. Both run under ja_JP.UTF-8, as users of the dialog do.
# Usage: bench/app/orbelin_bench.sh [--windows] [BUILD_DIR] [TICK_SECONDS (default 120)]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
windows=0
if [[ ${1:-} == --windows ]]; then
  windows=1
  shift
fi
build=$(cd "${1:-$root/build}" && pwd)
tick_seconds=${2:-120}
bin=$build/bin
if (( windows )); then
  orbelin=$bin/Orbelin.exe
  baseline=$bin/plain_clock_dialog.exe
  baseline_name="plain user32"
  # A Wine prefix of its own with its private display (tests/wine/wine-run).
  prefix=$build/wine-prefix-bench
  wine_run=("$root/tests/wine/wine-run" "$prefix")
  vboard=("${wine_run[@]}" "$bin/vboard.exe")
  # launch PROGRAM: replaces the shell by PROGRAM. Wine runs it in a
  # process of its own: a new one when Wine's 32-bit loader started (the
  # one launched becomes start.exe, with PROGRAM among its arguments), the
  # one launched when the 64-bit loader runs it directly.
  launch() { exec "${wine_run[@]}" "$1"; }
  # program_pid PROGRAM: the process that runs PROGRAM itself (its argv[0]
  # names it, as Wine sets it: not a launcher that has it as an argument)
  # in this benchmark's own Wine prefix, among this user's processes: never
  # a program of the same name that someone else, or another prefix, runs.
  program_pid() {
    local name pid argv0 environment
    name=$(basename "$1")
    for _ in $(seq 400); do
      for pid in $(pgrep -u "$(id -u)" -f -- "$name" || true); do
        argv0=$(tr '\0' '\n' <"/proc/$pid/cmdline" 2>/dev/null) || continue
        argv0=${argv0%%$'\n'*}
        [[ ${argv0##*[\\/]} == "$name" ]] || continue
        environment=$(tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null) || continue
        grep -qxF "WINEPREFIX=$prefix" <<<"$environment" || continue
        echo "$pid"
        return 0
      done
      sleep 0.05
    done
  }
else
  orbelin=$bin/Orbelin
  baseline=$build/bench/bin/qt_clock_dialog
  baseline_name="plain Qt"
  vboard=("$bin/vboard")
  launch() { exec "$1"; }
  program_pid() { echo "$2"; }
fi
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  (( windows )) && "${wine_run[@]}" --stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if (( windows )); then
  "${wine_run[@]}" --start
  display=$("${wine_run[@]}" --display)
elif [[ -z "${DISPLAY:-}" ]]; then
  Xvfb -displayfd 9 -screen 0 640x400x24 -nolisten tcp -noreset 9>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  display=":$(head -n1 "$work/display")"
  export DISPLAY=$display
else
  display=$DISPLAY
fi
export TZ=UTC QT_LOGGING_RULES="*.debug=false" LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8

# stamp_lines PATTERN: the shell's clock, in microseconds, for each line of
# standard input that matches PATTERN, as the line arrives.
stamp_lines() {
  local line
  while IFS= read -r line; do
    [[ $line =~ $1 ]] && echo "${EPOCHREALTIME/[.,]/}"
  done
  return 0
}

# Every window mapped on the display, stamped.
stdbuf -oL xev -display "$display" -root -event substructure 2>/dev/null > >(stamp_lines '^MapNotify' >"$work/maps") &
pids+=($!)
sleep 1

# start_board NAME [STAMPS]: a traced vboard of its own; sets BOARD_DIR.
# With STAMPS, its clock writes go stamped to that file; else the trace
# goes to BOARD_DIR/trace.
start_board() {
  BOARD_DIR="$work/$1"
  mkdir -m 700 -p "$BOARD_DIR"
  if [[ -n ${2:-} ]]; then
    VBOARD_DIR="$BOARD_DIR" stdbuf -oL "${vboard[@]}" --trace \
      > >(stamp_lines 'user 7 puts 0x14 "[0-9]{2}/' >"$2") 2>&1 &
  else
    VBOARD_DIR="$BOARD_DIR" stdbuf -oL "${vboard[@]}" --trace >"$BOARD_DIR/trace" 2>&1 &
  fi
  pids+=($!)
  BOARD_PID=$!
  for _ in $(seq 400); do VBOARD_DIR="$BOARD_DIR" "${vboard[@]}" show >/dev/null 2>&1 && break; sleep 0.05; done
}

# first_after FILE T0: the first stamp in FILE at or after T0, or nothing.
first_after() { awk -v t0="$2" '$1 >= t0 { print $1; exit }' "$1"; }

# start_once PROGRAM: "MAPPED_MS CLOCK_MS", exec to the window mapped and
# to the first clock write.
start_once() {
  local stamps="$work/clock-$RANDOM"
  : >"$stamps"
  start_board "startup-$RANDOM" "$stamps"
  local t0=${EPOCHREALTIME/[.,]/}
  (cd "$bin" && export VBOARD_DIR="$BOARD_DIR" && launch "$1" >/dev/null 2>&1) &
  local pid=$! mapped="" clock=""
  for _ in $(seq 2000); do
    [[ -z $mapped ]] && mapped=$(first_after "$work/maps" "$t0")
    [[ -z $clock ]] && clock=$(first_after "$stamps" "$t0")
    [[ -n $mapped && -n $clock ]] && break
    sleep 0.01
  done
  local program; program=$(program_pid "$1" "$pid")
  kill "$pid" $program "$BOARD_PID" 2>/dev/null; wait "$pid" "$BOARD_PID" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 $program 2>/dev/null || break; sleep 0.02; done
  [[ -n $mapped && -n $clock ]] || { echo "$1 did not map its window or write the clock" >&2; exit 1; }
  awk -v t0="$t0" -v m="$mapped" -v c="$clock" 'BEGIN { printf "%.2f %.2f\n", (m - t0) / 1000, (c - t0) / 1000 }'
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# cpu_ns PID: nanoseconds on a CPU so far, all of the process's threads.
# (A thread that ends while this reads is left out, not an error.)
cpu_ns() { { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } | awk '{ns += $1} END {printf "%d", ns}'; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

starts=20
echo "start-up ($starts starts each, taking turns) ..."
: >"$work/start-ours"; : >"$work/start-base"
for _ in $(seq $starts); do
  start_once "$orbelin" >>"$work/start-ours"
  start_once "$baseline" >>"$work/start-base"
done
ours_map=$(cut -d' ' -f1 "$work/start-ours" | median); base_map=$(cut -d' ' -f1 "$work/start-base" | median)
ours_clock=$(cut -d' ' -f2 "$work/start-ours" | median); base_clock=$(cut -d' ' -f2 "$work/start-base" | median)

echo "ticking for $tick_seconds s ..."
declare -A prog_pid board_dir
for name in ours base; do
  start_board "$name"
  board_dir[$name]=$BOARD_DIR
  program=$orbelin; [[ $name == base ]] && program=$baseline
  (cd "$bin" && export VBOARD_DIR="$BOARD_DIR" && launch "$program" >/dev/null 2>&1) &
  pids+=($!)
  prog_pid[$name]=$(program_pid "$program" $!)
  pids+=("${prog_pid[$name]}")
done
sleep 3
declare -A rss cpu0 cpu1
for name in ours base; do rss[$name]=$(rss_kb "${prog_pid[$name]}"); done
sleep 2
for name in ours base; do cpu0[$name]=$(cpu_ns "${prog_pid[$name]}"); done
cpu_seconds=$(( tick_seconds > 10 ? tick_seconds - 5 : 5 ))
sleep $cpu_seconds
for name in ours base; do cpu1[$name]=$(cpu_ns "${prog_pid[$name]}"); done

# tick_report NAME: "intervals min/max, seconds repeated, skipped" from the trace.
tick_report() {
  grep 'user 7 puts' "${board_dir[$1]}/trace" | sed -E 's/^\[ *([0-9.]+)\].*"[0-9]{2}\/[0-9]{2} ([0-9]{2}):([0-9]{2}):([0-9]{2}).*/\1 \2 \3 \4/' |
    awk 'NR > 1 { d = ($1 - t) * 1000; if (min == "" || d < min) min = d; if (d > max) max = d;
                  s = $2 * 3600 + $3 * 60 + $4; if (s == prev) twice++; else if (s != prev + 1) skipped++ }
         { t = $1; prev = $2 * 3600 + $3 * 60 + $4; n++ }
         END { printf "%d ticks, interval %.1f..%.1f ms, %d shown twice, %d skipped", n, min, max, twice, skipped }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.3f" : "-"), a / b }'; }
row() { printf "%-30s %14s %14s %8s %8s\n" "$@"; }
echo
row "" "Orbelin" "$baseline_name" "ratio" "target"
row "start-up to window mapped" "${ours_map} ms" "${base_map} ms" "$(ratio "$ours_map" "$base_map")" "1.20"
row "start-up to first clock write" "${ours_clock} ms" "${base_clock} ms" "$(ratio "$ours_clock" "$base_clock")" "1.20"
row "resident memory" "${rss[ours]} kB" "${rss[base]} kB" "$(ratio "${rss[ours]}" "${rss[base]}")" "1.20"
ours_cpu=$(awk -v a="${cpu0[ours]}" -v b="${cpu1[ours]}" -v s="$cpu_seconds" 'BEGIN { printf "%.1f", (b - a) / 1000 / s }')
base_cpu=$(awk -v a="${cpu0[base]}" -v b="${cpu1[base]}" -v s="$cpu_seconds" 'BEGIN { printf "%.1f", (b - a) / 1000 / s }')
row "CPU per tick ($cpu_seconds ticks)" "${ours_cpu} us" "${base_cpu} us" "$(ratio "$ours_cpu" "$base_cpu")" "-"
echo
echo "Orbelin:  $(tick_report ours)"
echo "$baseline_name: $(tick_report base)"
echo "(target: every interval 1000 +/- 10 ms, no second shown twice or skipped)"
