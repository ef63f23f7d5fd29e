#!/usr/bin/env bash
# The reference pages of an install: quasel(3), brantor(3) and one page for each
# function of lcd_api.h and brantor.h (some .so links to a page covering
# several), each found by `man 3 NAME`, and neither lexgrog nor
# man --warnings has anything to say about any of them.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR: the build tree to install from}"
work=$(mktemp -d "${TMPDIR:-/tmp}/quasel-man.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$BUILD_DIR" --prefix "$work/p" --component Development >/dev/null
man_dir="$work/p/share/man"

functions=(ATF_LCDAttach ATF_LCDDetach ATF_LCDSetPort ATF_LCDReadReg ATF_LCDReadData ATF_LCDWriteReg
           ATF_LCDWriteData ATF_LCDInit ATF_LCDPuts ATF_LCDErrorName ATF_LCDStrError
           BRT_Open BRT_Initialize BRT_Close BRT_ATFDownload BRT_ATFSetCommand BRT_ATFUserCommand BRT_Read
           BRT_ErrorName BRT_StrError)
failed=0
complain() { echo "FAIL: $*"; failed=1; }
for name in quasel brantor "${functions[@]}"; do
  page="$man_dir/man3/$name.3.gz"
  [[ -f $page ]] || { complain "no page $name(3)"; continue; }
  text=$(MANWIDTH=80 LC_ALL=C.UTF-8 man -M "$man_dir" 3 "$name" 2>"$work/stderr" | col -b) || complain "man 3 $name failed"
  [[ -s $work/stderr ]] && complain "man 3 $name: $(cat "$work/stderr")"
  grep -qw "$name" <<<"$text" || complain "$name(3) does not mention $name"
  warnings=$(cd "$man_dir" && LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "man3/$name.3.gz" 2>&1 >/dev/null) || true
  [[ -z $warnings ]] || complain "man --warnings $name.3: $warnings"
  (cd "$man_dir" && lexgrog "man3/$name.3.gz" >/dev/null 2>"$work/lexgrog") || complain "lexgrog $name.3: $(cat "$work/lexgrog")"
  [[ -s $work/lexgrog ]] && complain "lexgrog $name.3: $(cat "$work/lexgrog")"
done
# The header's functions are all there: none added without a page.
for header in "$work/p/include/quasel/lcd_api.h" "$work/p/include/quasel/brantor.h"; do
  for name in $(grep -oE '\b(ATF_LCD|BRT_)[A-Za-z]+\(' "$header" | tr -d '(' | sort -u); do
    [[ " ${functions[*]} " == *" $name "* ]] || complain "$name of $(basename "$header") has no page"
  done
done
[[ $failed == 0 ]] && echo "PASS: $(( ${#functions[@]} + 2 )) pages"
exit $failed
