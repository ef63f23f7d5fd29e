# Helpers for the archive's and the setup's tests under Wine: the Linux
# scripts' helpers (tests/support/script_lib.sh: a private board, xdotool,
# screenshots) with vboard.exe and Orbelin.exe run through
# tests/wine/wine-run in their place, on the prefix's private X display.
#
# Needs WIN_BIN_DIR (Orbelin.exe, vboard.exe, the DLLs, Quasel.atf),
# WINE_RUN and WINE_PREFIX (the runner and the build's Wine prefix) and
# ARTIFACT_DIR.
: "${WIN_BIN_DIR:?WIN_BIN_DIR: the folder with Orbelin.exe, vboard.exe, the DLLs and Quasel.atf}"
: "${WINE_RUN:?WINE_RUN: tests/wine/wine-run}"
: "${WINE_PREFIX:?WINE_PREFIX: the Wine prefix}"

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
BIN_DIR=$SHIM_DIR
# Windows programs under Wine take longer to open their windows.
WINDOW_WAIT=30
source "$(dirname "${BASH_SOURCE[0]}")/../../../support/script_lib.sh"
trap 'cleanup; rm -rf "$SHIM_DIR"' EXIT

# start_x: the windows open on the display of the prefix's session.
start_x() {
  DISPLAY=$("$WINE_RUN" "$WINE_PREFIX" --display) || fail "the Wine prefix has no display (wine-run --start)"
  export DISPLAY
}
