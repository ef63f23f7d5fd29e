#!/usr/bin/env bash
# The setup program under Wine, in a prefix made afresh for this test (its
# own wineserver and display, ended at the end): as a new user installs,
# runs, upgrades and removes Orbelin.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
: "${SETUP:?}" "${VERSION:?}" "${BUILD_DIR:?}" "${SOURCE_DIR:?}" "${STRIP:?}" "${MAKENSIS:?}" "${ARCH:?}" "${PROGRAM_FILES:?}" "${REG_VIEW:?}" "${WINE_RUN:?}" "${WINE_PREFIX:?}"

drive_c=$WINE_PREFIX/drive_c
installed=$drive_c/$PROGRAM_FILES/Orbelin
win_installed="C:\\${PROGRAM_FILES}\\Orbelin"
start_menu=$drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Orbelin
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbelin'
WIN_BIN_DIR=$installed PROBE=/nonexistent
source "$here/../archive/wine_lib.sh"
# A name, not a path: Windows boards take VBOARD_DIR as a tag.
export VBOARD_DIR=setup-test-$$
trap 'cleanup; rm -rf "$SHIM_DIR"; "$WINE_RUN" "$WINE_PREFIX" --stop' EXIT

win() { "$WINE_RUN" "$WINE_PREFIX" "$@"; }
# win_cmd LINE: LINE run by cmd from a batch file, as written (an in-place
# uninstaller's _?=<folder> takes no quotes, and Wine would escape those of
# an argument); its exit code.
win_cmd() {
  printf '@%s\r\n@exit /b %%errorlevel%%\r\n' "$1" >"$drive_c/setup-test.cmd"
  win cmd /c 'C:\setup-test.cmd' </dev/null >"$WORK/cmd.log" 2>&1
}
# reg_value KEY NAME: the value's data as reg query prints it.
reg_value() {
  win reg query "$1" /v "$2" "$REG_VIEW" 2>/dev/null | iconv -f cp932 -t utf-8 | tr -d '\r' \
    | sed -n "s/^ *$2 *REG_[A-Z]* *//p"
}
key_exists() { win reg query "$1" "$REG_VIEW" >/dev/null 2>&1; }

ORBELIN_FILES=(Orbelin.exe Quasel.dll Quasel.atf Brantor.dll brantor-boards.exe LICENSE.txt README.txt Uninstall.exe)
expect_files() {   # expect_files FOLDER FILE...: each is there
  local dir=$1 f; shift
  for f in "$@"; do [[ -f $dir/$f ]] || fail "no $f in $dir"; done
}
expect_no_files() {
  local dir=$1 f; shift
  for f in "$@"; do [[ ! -e $dir/$f ]] || fail "$dir/$f is still there"; done
}

note "a fresh Wine prefix"
rm -rf "$WINE_PREFIX" "$WINE_PREFIX".*
t0=$(date +%s)
"$WINE_RUN" "$WINE_PREFIX" --start || fail "the Wine prefix did not start"
note "prefix made in $(( $(date +%s) - t0 )) s; $(basename "$SETUP"): $(stat -c %s "$SETUP") bytes"
start_x

# first_page LOCALE TITLE SHOT: the interactive setup under LOCALE opens its
# first page in the window TITLE (screenshot SHOT); cancelled (Esc, then
# Yes in the question), it ends.
first_page() {
  local title="Orbelin $VERSION $2" setup_ui page
  ORBELIN_WINE_LOCALE=$1 win "$SETUP" >"$WORK/setup-ui.log" 2>&1 &
  setup_ui=$!
  PIDS+=($setup_ui)
  wait_for 60 window_named "$title" || fail "no setup window titled '$title' under $1"
  page=$(window_named "$title")
  sleep 0.5   # the page's controls are drawn just after the window maps
  window_shot "$page" "$3"
  focus "$page"
  keys Escape
  wait_for 30 sh -c "[ \$(xdotool search --onlyvisible --name '^$title\$' | wc -l) -eq 2 ]" \
    || fail "Esc asked nothing under $1"
  keys Return
  wait_for 30 sh -c "! kill -0 $setup_ui" || fail "the cancelled setup did not end under $1"
}
note "the interactive setup's first page in the system's UI language: Japanese, English, else Japanese"
first_page ja_JP.UTF-8 セットアップ setup-first-page
first_page en_US.UTF-8 Setup setup-first-page-english
first_page de_DE.UTF-8 セットアップ setup-first-page-german

note "silent install of an older version with the SDK, then this one over it"
older=$WORK/older/Orbelin-1.0.0.0-$ARCH-setup.exe
mkdir -p "$WORK/older"
cmake -DBUILD_DIR="$BUILD_DIR" -DSOURCE_DIR="$SOURCE_DIR" -DSTRIP="$STRIP" -DMAKENSIS="$MAKENSIS" -DVERSION=1.0.0.0 \
      -DARCH="$ARCH" -DOUTPUT="$older" -DREADME="$BUILD_DIR/setup/README.txt" -DSTATE_DIR="$WORK/older" \
      -P "$SOURCE_DIR/cmake/install/make_windows_setup.cmake" >"$WORK/older.log" 2>&1 || fail "no older setup"
win "$older" /S /SDK >"$WORK/setup.log" 2>&1 || fail "the older setup failed ($?)"
[[ $(reg_value "$key" DisplayVersion) == 1.0.0.0 ]] || fail "the older setup's entry: '$(reg_value "$key" DisplayVersion)'"
win "$SETUP" /S /SDK >"$WORK/setup.log" 2>&1 || fail "the silent setup over the older one failed ($?)"
expect_files "$installed" "${ORBELIN_FILES[@]}" vboard.exe
expect_files "$start_menu" Orbelin.lnk "Virtual board.lnk"
grep -qaF 'Orbelin.exe' "$start_menu/Orbelin.lnk" || fail "Orbelin.lnk does not name Orbelin.exe"
grep -qaF 'vboard.exe' "$start_menu/Virtual board.lnk" || fail "Virtual board.lnk does not name vboard.exe"

note "the SDK holds exactly the zip archive's files"
cpack --config "$BUILD_DIR/CPackConfig.cmake" -B "$WORK/pkg" >"$WORK/cpack.log" 2>&1 || fail "cpack failed"
unzip -q "$WORK"/pkg/*.zip -d "$WORK/zip" || fail "unzip failed"
(cd "$WORK"/zip/* && find . -type f | sort) >"$WORK/zip.list"
(cd "$installed/SDK" && find . -type f | sort) >"$WORK/sdk.list"
diff "$WORK/zip.list" "$WORK/sdk.list" >"$WORK/sdk-diff.log" || fail "the SDK differs from the archive: $(cat "$WORK/sdk-diff.log")"

note "the uninstall entry"
expect_value() {   # expect_value NAME DATA
  local got; got=$(reg_value "$key" "$1")
  [[ $got == "$2" ]] || fail "$key $1 is '$got', not '$2'"
}
expect_value DisplayVersion "$VERSION"
expect_value DisplayIcon "$win_installed\\Orbelin.exe,0"
expect_value InstallLocation "$win_installed"
expect_value UninstallString "\"$win_installed\\Uninstall.exe\""
expect_value QuietUninstallString "\"$win_installed\\Uninstall.exe\" /S"
[[ $(reg_value "$key" DisplayName) == "Orbelin $VERSION"* ]] || fail "DisplayName: '$(reg_value "$key" DisplayName)'"
[[ -n $(reg_value "$key" Publisher) ]] || fail "no Publisher"
sdk_size=$(( $(reg_value "$key" EstimatedSize) ))
(( sdk_size > 0 )) || fail "EstimatedSize is $sdk_size"

note "the virtual board and Orbelin from their Start-menu entries"
win start /wait /unix "$start_menu/Virtual board.lnk" >"$WORK/vboard.log" 2>&1 &
PIDS+=($!)
wait_for 30 lcd_json || fail "the installed vboard.exe did not come up"
win start /wait /unix "$start_menu/Orbelin.lnk" >"$WORK/orbelin.log" 2>&1 &
ORBELIN_PID=$!
PIDS+=($ORBELIN_PID)
line1_matches 60 || fail "the installed Orbelin shows no clock: '$(lcd_line 1)'"
note "clock: '$(lcd_line 1)'"

note "neither the uninstaller nor the setup runs while they run"
win_cmd "\"$win_installed\\Uninstall.exe\" /S _?=$win_installed" && fail "the uninstaller ran beside Orbelin"
(( $? == 3 )) || fail "the uninstaller ended with $? (not 3): $(cat "$WORK/cmd.log")"
win "$SETUP" /S >"$WORK/setup.log" 2>&1 && fail "the setup ran over a running Orbelin"
expect_files "$installed" "${ORBELIN_FILES[@]}" vboard.exe SDK/include/quasel/lcd_api.h
key_exists "$key" || fail "the refusals removed the uninstall entry"

note "the uninstaller run by hand says why it refuses"
win_cmd "\"$win_installed\\Uninstall.exe\" _?=$win_installed" &
uninstall_ui=$!
PIDS+=($uninstall_ui)
message_box() { xdotool search --onlyvisible --name "^Orbelin $VERSION アンインストール\$" 2>/dev/null | head -n1; }
wait_for 60 message_box || fail "no message box titled 'Orbelin $VERSION アンインストール'"
sleep 0.5   # its text is drawn just after the window maps
window_shot "$(message_box)" uninstall-refused
focus "$(message_box)"
keys Return
rc=0
wait "$uninstall_ui" || rc=$?
(( rc == 3 )) || fail "the uninstaller ended with $rc after its message (not 3)"
expect_files "$installed" "${ORBELIN_FILES[@]}" vboard.exe

focus "$(main_window)"
keys Escape
wait_for 30 sh -c "! kill -0 $ORBELIN_PID" || fail "Orbelin did not end on Esc"
win_cmd "\"$win_installed\\Uninstall.exe\" /S _?=$win_installed" && fail "the uninstaller ran beside vboard"
(( $? == 3 )) || fail "the uninstaller ended with $? beside vboard (not 3): $(cat "$WORK/cmd.log")"
# The board started from its shortcut is no child of this shell: it is
# the process of this test's own prefix that runs vboard.exe.
for proc in /proc/[0-9]*; do
  tr '\0' '\n' <"$proc/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$WINE_PREFIX" || continue
  tr '\0' ' ' <"$proc/cmdline" 2>/dev/null | grep -qF 'vboard.exe --board 0' && kill -TERM "${proc#/proc/}"
done
wait_for 30 sh -c "! \"$SHIM_DIR/vboard\" show --board 0" || fail "vboard.exe did not end"

note "an upgrade in place without the SDK keeps what the user put there"
echo mine >"$installed/notes.txt"
echo mine >"$installed/SDK/examples/mine.c"
win "$SETUP" /S >"$WORK/setup.log" 2>&1 || fail "the upgrade failed ($?)"
expect_files "$installed" "${ORBELIN_FILES[@]}" vboard.exe notes.txt SDK/examples/mine.c
expect_no_files "$installed" SDK/include SDK/lib SDK/bin SDK/README.txt SDK/examples/hello
(( $(reg_value "$key" EstimatedSize) < sdk_size )) || fail "EstimatedSize still counts the SDK"
expect_files "$start_menu" Orbelin.lnk "Virtual board.lnk"

note "silent uninstall, as QuietUninstallString says"
win_cmd "$(reg_value "$key" QuietUninstallString)" || fail "the uninstaller failed: $(cat "$WORK/cmd.log")"
# It finishes in a copy of its own: the entry goes last.
wait_for 60 sh -c "! \"$WINE_RUN\" \"$WINE_PREFIX\" reg query '$key' $REG_VIEW" || fail "the uninstall entry stayed"
[[ ! -e $start_menu ]] || fail "the Start-menu folder stayed: $(ls "$start_menu")"
left=$(cd "$installed" && find . -mindepth 1 | sort | tr '\n' ' ')
[[ $left == "./SDK ./SDK/examples ./SDK/examples/mine.c ./notes.txt " ]] || fail "left in $installed: $left"
rm -r "$installed"
leftovers=$(find "$drive_c" -iname '*orbelin*' -o -iname 'vboard.exe' -o -iname 'quasel.dll' | grep -v '/users/[^/]*/Temp/' || true)
[[ -z $leftovers ]] || fail "left of it: $leftovers"

note "a per-user install (/CurrentUser) and its removal"
user_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Orbelin'
cp "$SETUP" "$drive_c/setup.exe"
win_cmd 'C:\setup.exe /S /CurrentUser /NOVBOARD /D=C:\Orbelin user' || fail "the per-user setup failed"
user_dir="$drive_c/Orbelin user"
expect_files "$user_dir" "${ORBELIN_FILES[@]}"
expect_no_files "$user_dir" vboard.exe
[[ $(reg_value "$user_key" InstallLocation) == 'C:\Orbelin user' ]] || fail "no per-user entry"
key_exists "$key" && fail "a per-user install wrote the per-machine entry"
user_menu=$(find "$drive_c/users" -path '*Start Menu/Programs/Orbelin' -type d)
[[ -f $user_menu/Orbelin.lnk && ! -e $user_menu/Virtual\ board.lnk ]] || fail "the per-user shortcuts: '$user_menu'"
win_cmd '"C:\Orbelin user\Uninstall.exe" /S' || fail "the per-user uninstaller failed"
wait_for 60 sh -c "! \"$WINE_RUN\" \"$WINE_PREFIX\" reg query '$user_key' $REG_VIEW" || fail "the per-user entry stayed"
[[ ! -e $user_dir && ! -e $user_menu ]] || fail "the per-user install left files"
rm "$drive_c/setup.exe"
# The prefix goes with a pass (a failed run leaves it to look into).
trap 'cleanup; rm -rf "$SHIM_DIR"; "$WINE_RUN" "$WINE_PREFIX" --stop; rm -rf "$WINE_PREFIX" "$WINE_PREFIX".*' EXIT
echo "PASS: $(basename "$SETUP")"
