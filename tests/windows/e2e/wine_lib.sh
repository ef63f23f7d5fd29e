# Helpers for the end-to-end tests of the Windows programs under Wine: the
# Linux tests' helpers (tests/e2e/lib.sh: private board, xdotool,
# screenshots) with vboard.exe and Orbelin.exe run through
# tests/wine/wine-run in their place, on the prefix's private X display.
#
# Needs WIN_BIN_DIR (Orbelin.exe, vboard.exe, the DLLs, Quasel.atf),
# WINE_RUN and WINE_PREFIX (the runner and the build's Wine prefix), PROBE
# (orbelin_probe.exe) and ARTIFACT_DIR.
: "${WIN_BIN_DIR:?WIN_BIN_DIR: the folder with Orbelin.exe, vboard.exe, the DLLs and Quasel.atf}"
: "${WINE_RUN:?WINE_RUN: tests/wine/wine-run}"
: "${WINE_PREFIX:?WINE_PREFIX: the Wine prefix}"
: "${PROBE:?PROBE: orbelin_probe.exe}"

# Commands named as on Linux that run the Windows programs, so that the
# Linux helpers drive them unchanged.
SHIM_DIR=$(mktemp -d "${TMPDIR:-/tmp}/orbelin-wine-shim.XXXXXX")
make_shim() {   # make_shim NAME EXE
  cat >"$SHIM_DIR/$1" <<SHIM
#!/usr/bin/env bash
exec "$WINE_RUN" "$WINE_PREFIX" "$2" "\$@"
SHIM
  chmod +x "$SHIM_DIR/$1"
}
make_shim vboard "$WIN_BIN_DIR/vboard.exe"
make_shim Orbelin "$WIN_BIN_DIR/Orbelin.exe"
make_shim probe "$PROBE"
BIN_DIR=$SHIM_DIR
WINDOW_WAIT=30
source "$(dirname "${BASH_SOURCE[0]}")/../../e2e/lib.sh"
trap 'cleanup; rm -rf "$SHIM_DIR"' EXIT

# start_x: the windows open on the display of the prefix's session.
start_x() {
  DISPLAY=$("$WINE_RUN" "$WINE_PREFIX" --display) || fail "the Wine prefix has no display (wine-run --start)"
  export DISPLAY
}

probe() { "$SHIM_DIR/probe" "$@" | tr -d '\r'; }

# isolate_orbelin: Orbelin.exe with its DLLs alone in $WORK/bin, run from
# $WORK, so that the module search finds only what a test puts there.
isolate_orbelin() {
  mkdir "$WORK/bin"
  cp "$WIN_BIN_DIR/Orbelin.exe" "$WIN_BIN_DIR/Quasel.dll" "$WIN_BIN_DIR/Brantor.dll" "$WORK/bin/"
  make_shim Orbelin-isolated "$WORK/bin/Orbelin.exe"
  ORBELIN="$SHIM_DIR/Orbelin-isolated"
  cd "$WORK"
}

# type_text TEXT: Wine reads the keyboard layout once, when it starts, and
# gives keys bound later no character. So each non-ASCII character of TEXT
# goes onto the key of a letter that TEXT does not use (Wine keeps that
# key's virtual key and asks X for the character); call it once the
# program runs. The letters get their keys back afterwards.
type_text() {
  local LC_ALL=C.UTF-8
  local text=$1 ch cp i letter code
  local -A bound=() lent=()
  local free=() keymap
  # Read whole, not through a pipe: under pipefail an early exit of the
  # reader would fail xmodmap with SIGPIPE.
  keymap=$(xmodmap -pke)
  for letter in {a..z}; do
    [[ ${text,,} == *"$letter"* ]] || free+=("$letter")
  done
  for (( i = 0; i < ${#text}; i++ )); do
    ch=${text:i:1}
    cp=$(printf '%d' "'$ch")
    (( cp > 127 )) || continue
    [[ -n ${bound[$cp]:-} ]] && continue
    (( ${#free[@]} > 0 )) || fail "no free key left for '$ch'"
    letter=${free[0]}
    free=("${free[@]:1}")
    code=$(awk -v k="$letter" '$4 == k { print $2; exit }' <<<"$keymap")
    xmodmap -e "keycode $code = $(printf 'U%04X' "$cp")"
    bound[$cp]=$code
    lent[$code]=$letter
  done
  sleep 0.3
  xdotool type --delay 60 "$text"
  sleep 0.3
  for code in "${!lent[@]}"; do xmodmap -e "keycode $code = ${lent[$code]} ${lent[$code]^^}"; done
}

# window_rect TITLE: "left top right bottom" of the visible window so titled.
window_rect() { probe rect "$1" | head -n1; }
