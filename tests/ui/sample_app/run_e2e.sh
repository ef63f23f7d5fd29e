#!/usr/bin/env bash
# The sample program in a real X server (private Xvfb), driven by xdotool:
# Tab into the edit box, type half-width katakana and Latin text, then
# Enter (OK with transfer) or Escape (Cancel without). Checks the program's
# report and exit code; leaves a screenshot in the output directory.
set -euo pipefail
program=$1
out=$2
mode=$3   # enter | escape
source "$(dirname "$0")/../../support/x11_keys.sh"

# The server picks a free display number itself (tests run in parallel);
# -noreset keeps it from resetting, and dropping a connecting client, when
# a short-lived client leaves.
displayfile=$(mktemp)
Xvfb -displayfd 9 -screen 0 800x600x24 -nolisten tcp -noreset 9>"$displayfile" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; [[ -n "${app:-}" ]] && kill "$app" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  [[ -s $displayfile ]] && break
  sleep 0.1
done
display=""
[[ -s $displayfile ]] && display=":$(head -n1 "$displayfile")"
rm -f "$displayfile"
[[ -n "$display" ]] || { echo "no X display could be started"; exit 1; }
export DISPLAY=$display QT_QPA_PLATFORM=xcb
# xdotool reads the text to type in the locale's encoding.
export LC_ALL=C.UTF-8
# Sanitizer builds: system libraries of the X plugin keep memory at exit.
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../../sanitizers" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
mkdir -p "$out"
log="$out/sample_app_$mode.log"

"$program" >"$log" 2>"$out/sample_app_$mode.err" &
app=$!
window=$(xdotool search --sync --onlyvisible --name '^Sample$' | head -1)
# Keys go where the focus is: wait until the window has it and the program
# has settled (its first focus on the default button).
for _ in $(seq 1 50); do
  xdotool windowfocus "$window" 2>/dev/null || true
  [[ "$(xdotool getwindowfocus 2>/dev/null)" == "$window" ]] && break
  sleep 0.1
done
sleep 1
xdotool key --window "$window" Tab
bind_keysyms 'ﾃｽﾄ HELLO'
xdotool type --window "$window" --delay 30 'ﾃｽﾄ HELLO'
sleep 0.3
import -window root "$out/sample_app_$mode.png" 2>/dev/null || true
# The window may be gone before the key release reaches it.
if [[ $mode == enter ]]; then key=Return; else key=Escape; fi
xdotool key --window "$window" "$key" 2>/dev/null || true

rc=0
for _ in $(seq 1 50); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
wait "$app" || rc=$?
app=""
cat "$log"
[[ $rc -eq 3 ]] || { echo "exit code $rc, expected 3 (ExitInstance)"; exit 1; }
if [[ $mode == enter ]]; then
  grep -qx 'result=1 title=ui_sample text=C3BDC42048454C4C4F' "$log"
else
  grep -qx 'result=2 title=ui_sample text=' "$log"
fi
