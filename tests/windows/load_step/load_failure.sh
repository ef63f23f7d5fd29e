#!/usr/bin/env bash
# load_failure.sh WINE_RUN PREFIX DIR SHOTS: Quasel.dll's load step failing
# for real. DIR holds load_probe.exe, attach_probe.exe (linked against
# Quasel.dll at load time), Quasel.dll, the recording Brantor.dll and the
# fake wsock32.dll. For each way WSAStartup can fail, the message box must
# come up on the X display with the library's caption and text, OK and the
# exclamation icon; it is screenshot into SHOTS and closed with the Enter
# key; LoadLibrary then gives NULL (ERROR_DLL_INIT_FAILED) and a program
# linked against the library does not start.
set -euo pipefail
wine_run=$1 prefix=$2 dir=$3 shots=$4
mkdir -p "$shots"
for f in load_probe.exe attach_probe.exe Quasel.dll Brantor.dll wsock32.dll; do
  [[ -f $dir/$f ]] || { echo "missing $dir/$f" >&2; exit 1; }
done
display=$("$wine_run" "$prefix" --display)
export DISPLAY=$display
export WINEDLLOVERRIDES=wsock32=n
failures=0
out=$(mktemp)
trap 'rm -f "$out"' EXIT

fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

expect_line() { # expect_line WHAT LINE
  grep -qxF -- "$2" "$out" || fail "$1: expected the line '$2' in:"$'\n'"$(cat "$out")"
}

# Waits until no box captioned Quasel is on screen (the previous program's
# window may still be going).
wait_until_no_box() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name '^Quasel$' >/dev/null 2>&1 || return 0
    sleep 0.2
  done
}

# Starts PROGRAM under Wine, finds its box, screenshots it and presses Enter
# on it (again, should a key press get lost, until the program ends); leaves
# the program's exit status in $status and its output in $out.
run_and_close_box() { # run_and_close_box MODE PROGRAM SHOT
  local mode=$1 program=$2 shot=$3 pid wid
  wait_until_no_box
  FAKE_WSOCK32_MODE=$mode "$wine_run" "$prefix" "$dir/$program" >"$out" 2>&1 &
  pid=$!
  wid=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quasel$' 2>/dev/null | head -n1) || true
  if [[ -z $wid ]]; then
    fail "$mode/$program: no window captioned Quasel appeared"
    kill "$pid" 2>/dev/null || true
  else
    sleep 0.5 # let it paint before the picture
    import -window root "$shots/$shot" || fail "screenshot $shot"
    for _ in $(seq 20); do
      kill -0 "$pid" 2>/dev/null || break
      wid=$(xdotool search --onlyvisible --name '^Quasel$' 2>/dev/null | head -n1) || true
      if [[ -n $wid ]]; then
        xdotool windowfocus --sync "$wid" 2>/dev/null || true
        xdotool key --clearmodifiers Return
      fi
      sleep 1
    done
  fi
  status=0
  timeout 60 tail --pid="$pid" -f /dev/null || { fail "$mode/$program did not end after the box closed"; kill "$pid"; }
  wait "$pid" || status=$?
  sed -i 's/\r$//' "$out" # text mode gives \r\n
}

box='box caption=Quasel text=Windows ｿｹｯﾄの初期化に失敗しました。 icon=1 buttons=OK'
for mode in error version; do
  run_and_close_box "$mode" load_probe.exe "load-failure-$mode.png"
  expect_line "$mode" "$box"
  expect_line "$mode" "loaded=0 error=1114"
  # Version 1.1 asked for; a granted version other than 1.1 is cleaned up,
  # a failed start is not.
  if [[ $mode == error ]]; then
    expect_line "$mode" "startups=1 cleanups=0 requested=0101"
  else
    expect_line "$mode" "startups=1 cleanups=1 requested=0101"
  fi
done

run_and_close_box error attach_probe.exe load-failure-linked.png
[[ $status -ne 0 ]] || fail "a program linked against Quasel.dll started (exit status 0)"
if grep -q '^result=' "$out"; then fail "a program linked against Quasel.dll ran its main()"; fi

[[ $failures -eq 0 ]] && echo "load step failure: 3 cases passed; pictures in $shots"
exit $((failures > 0))
