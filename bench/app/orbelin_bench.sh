#!/usr/bin/env bash
# Orbelin against the same dialog written directly on the toolkit, each on
# its own virtual board, side by side in one run:
#   start-up  exec to the first display write (median of 5 starts each, the
#             two sides' starts taking turns)
#   memory    resident set 3 s after start
#   CPU       time on a CPU over 60 s of ticking, all threads, in nanoseconds
#             (schedstat); both dialogs start with the focus on 終了, so
#             neither blinks an edit box's cursor
#   ticks     intervals between clock writes and the seconds they show
# On Linux the baseline is plain Qt (qt_clock_dialog); with --windows,
# Orbelin.exe, vboard.exe and the baseline on plain user32
# (plain_clock_dialog.exe) of a Windows build run under Wine.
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
  wine_run=("$root/tests/wine/wine-run" "$build/wine-prefix-bench")
  vboard=("${wine_run[@]}" "$bin/vboard.exe")
  # launch PROGRAM: replaces the shell by PROGRAM (its process id stays).
  launch() { exec "${wine_run[@]}" "$1"; }
else
  orbelin=$bin/Orbelin
  baseline=$build/bench/bin/qt_clock_dialog
  baseline_name="plain Qt"
  vboard=("$bin/vboard")
  launch() { exec "$1"; }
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

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

if (( windows )); then
  "${wine_run[@]}" --start
elif [[ -z "${DISPLAY:-}" ]]; then
  Xvfb -displayfd 9 -screen 0 640x400x24 -nolisten tcp -noreset 9>"$work/display" >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
fi
export TZ=UTC QT_LOGGING_RULES="*.debug=false"

# start_board NAME: a traced vboard of its own; sets BOARD_DIR.
start_board() {
  BOARD_DIR="$work/$1"
  mkdir -m 700 -p "$BOARD_DIR"
  VBOARD_DIR="$BOARD_DIR" stdbuf -oL "${vboard[@]}" --trace >"$BOARD_DIR/trace" 2>&1 &
  pids+=($!)
  BOARD_PID=$!
  for _ in $(seq 400); do VBOARD_DIR="$BOARD_DIR" "${vboard[@]}" show >/dev/null 2>&1 && break; sleep 0.05; done
}

# startup_ms PROGRAM: exec to the board's first display command.
startup_ms() {
  start_board "startup-$RANDOM"
  local t0; t0=$(now_ms)
  (cd "$bin" && export VBOARD_DIR="$BOARD_DIR" && launch "$1" >/dev/null 2>&1) &
  local pid=$!
  local deadline=$(( t0 + 20000 ))
  until grep -q 'user 6' "$BOARD_DIR/trace"; do
    (( $(now_ms) < deadline )) || { echo "$1 did not reach the board" >&2; exit 1; }
    sleep 0.002
  done
  local t1; t1=$(now_ms)
  kill "$pid" "$BOARD_PID" 2>/dev/null; wait "$pid" "$BOARD_PID" 2>/dev/null || true
  echo $(( t1 - t0 ))
}

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# cpu_ns PID: nanoseconds on a CPU so far, all of the process's threads.
# (A thread that ends while this reads is left out, not an error.)
cpu_ns() { { cat /proc/"$1"/task/*/schedstat 2>/dev/null || true; } | awk '{ns += $1} END {printf "%d", ns}'; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }

echo "start-up (5 starts each, taking turns) ..."
: >"$work/start-ours"; : >"$work/start-base"
for _ in 1 2 3 4 5; do
  startup_ms "$orbelin" >>"$work/start-ours"
  startup_ms "$baseline" >>"$work/start-base"
done
ours_start=$(median <"$work/start-ours")
base_start=$(median <"$work/start-base")

echo "ticking for $tick_seconds s ..."
declare -A prog_pid board_dir
for name in ours base; do
  start_board "$name"
  board_dir[$name]=$BOARD_DIR
  program=$orbelin; [[ $name == base ]] && program=$baseline
  (cd "$bin" && export VBOARD_DIR="$BOARD_DIR" && launch "$program" >/dev/null 2>&1) &
  prog_pid[$name]=$!
  pids+=($!)
done
sleep 3
declare -A rss cpu0 cpu1
for name in ours base; do rss[$name]=$(rss_kb "${prog_pid[$name]}"); done
sleep 2
for name in ours base; do cpu0[$name]=$(cpu_ns "${prog_pid[$name]}"); done
sleep 60
for name in ours base; do cpu1[$name]=$(cpu_ns "${prog_pid[$name]}"); done
sleep $(( tick_seconds > 65 ? tick_seconds - 65 : 0 ))

# tick_report NAME: "intervals min/max, seconds repeated, skipped" from the trace.
tick_report() {
  grep 'user 7 puts' "${board_dir[$1]}/trace" | sed -E 's/^\[ *([0-9.]+)\].*"[0-9]{2}\/[0-9]{2} ([0-9]{2}):([0-9]{2}):([0-9]{2}).*/\1 \2 \3 \4/' |
    awk 'NR > 1 { d = ($1 - t) * 1000; if (min == "" || d < min) min = d; if (d > max) max = d;
                  s = $2 * 3600 + $3 * 60 + $4; if (s == prev) twice++; else if (s != prev + 1) skipped++ }
         { t = $1; prev = $2 * 3600 + $3 * 60 + $4; n++ }
         END { printf "%d ticks, interval %.1f..%.1f ms, %d shown twice, %d skipped", n, min, max, twice, skipped }'
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf (b > 0 ? "%.3f" : "-"), a / b }'; }
printf "\n%-28s %14s %14s %8s %8s\n" "" "Orbelin" "$baseline_name" "ratio" "target"
printf "%-28s %14s %14s %8s %8s\n" "start-up to first write" "${ours_start} ms" "${base_start} ms" "$(ratio "$ours_start" "$base_start")" "1.20"
printf "%-28s %14s %14s %8s %8s\n" "resident memory" "${rss[ours]} kB" "${rss[base]} kB" "$(ratio "${rss[ours]}" "${rss[base]}")" "1.20"
ours_cpu=$(( (cpu1[ours] - cpu0[ours]) / 1000 )); base_cpu=$(( (cpu1[base] - cpu0[base]) / 1000 ))
printf "%-28s %14s %14s %8s\n" "CPU over 60 s of ticking" "${ours_cpu} us" "${base_cpu} us" "$(ratio "$ours_cpu" "$base_cpu")"
echo
echo "Orbelin:  $(tick_report ours)"
echo "$baseline_name: $(tick_report base)"
echo "(target: every interval 1000 +/- 10 ms, no second shown twice or skipped)"
