#!/usr/bin/env bash
# Start-up to first paint and resident memory: the minimal dialog on the
# class library against the same dialog in plain Qt, alternating runs in one
# go, medians side by side with their ratio (target: within 1.1x).
# Usage: compare.sh [runs] [bench bin dir]   (QT_QPA_PLATFORM defaults to offscreen)
set -euo pipefail
runs=${1:-30}
bin=${2:-$(cd "$(dirname "$0")/../../build/bench/bin" && pwd)}
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

run_once() {
  python3 - "$1" <<'PY'
import os, subprocess, sys, time
env = dict(os.environ, BENCH_LAUNCH_NS=str(time.monotonic_ns()))
out = subprocess.run([sys.argv[1]], env=env, capture_output=True, text=True, timeout=30).stdout
print(next(l for l in out.splitlines() if l.startswith("first_paint_us=")))
PY
}

declare -a layer_t layer_m qt_t qt_m
for i in $(seq 1 "$runs"); do
  read -r t m < <(run_once "$bin/ui_bench_layer" | sed 's/first_paint_us=\([0-9]*\) rss_kib=\([0-9]*\)/\1 \2/')
  layer_t+=("$t"); layer_m+=("$m")
  read -r t m < <(run_once "$bin/ui_bench_qt" | sed 's/first_paint_us=\([0-9]*\) rss_kib=\([0-9]*\)/\1 \2/')
  qt_t+=("$t"); qt_m+=("$m")
done

median() { printf '%s\n' "$@" | sort -n | awk '{a[NR]=$1} END {print (NR%2) ? a[(NR+1)/2] : (a[NR/2]+a[NR/2+1])/2}'; }
lt=$(median "${layer_t[@]}"); qt=$(median "${qt_t[@]}")
lm=$(median "${layer_m[@]}"); qm=$(median "${qt_m[@]}")
printf '%-28s %12s %12s %8s\n' "median of $runs runs ($QT_QPA_PLATFORM)" "layer" "plain Qt" "ratio"
printf '%-28s %12s %12s %8s\n' "start to first paint (ms)" "$(awk "BEGIN{printf \"%.1f\", $lt/1000}")" \
  "$(awk "BEGIN{printf \"%.1f\", $qt/1000}")" "$(awk "BEGIN{printf \"%.3f\", $lt/$qt}")"
printf '%-28s %12s %12s %8s\n' "resident memory (KiB)" "$lm" "$qm" "$(awk "BEGIN{printf \"%.3f\", $lm/$qm}")"
