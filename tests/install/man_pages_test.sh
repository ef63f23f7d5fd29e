#!/usr/bin/env bash
# The reference pages of an install: quasel(3), brantor(3) and one page for each
# function of lcd_api.h and brantor.h, each found by `man 3 NAME` and made
# from its doc comment, and neither lexgrog nor man --warnings has anything
# to say about any of them.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR: the build tree to install from}"
work=$(mktemp -d "${TMPDIR:-/tmp}/quasel-man.XXXXXX")
trap 'rm -rf "$work"' EXIT
cmake --install "$BUILD_DIR" --prefix "$work/p" --component Development >/dev/null
man_dir="$work/p/share/man"

failed=0
complain() { echo "FAIL: $*"; failed=1; }
# Every function the installed headers name, each a page of its own.
headers=("$work/p/include/quasel/lcd_api.h" "$work/p/include/quasel/brantor.h")
mapfile -t functions < <(grep -ohE '\b(ATF_LCD|BRT_)[A-Za-z]+\(' "${headers[@]}" | tr -d '(' | sort -u)
[[ " ${functions[*]} " == *" ATF_LCDPuts "* && " ${functions[*]} " == *" BRT_Open "* ]] || complain "no functions found in the installed headers"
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
# The pages are made from the headers: each page's NAME line is the first line
# of its function's doc comment ("NAME - what it does").
for name in "${functions[@]}"; do
  brief=$(sed -n "s/^ \* $name - //p" "${headers[@]}")
  [[ -n $brief ]] || { complain "$name has no doc comment in the headers"; continue; }
  whatis=$(cd "$man_dir" && lexgrog "man3/$name.3.gz" 2>/dev/null | sed -n 's/^[^:]*: "\(.*\)"$/\1/p')
  [[ $whatis == "$name - $brief" ]] || complain "$name(3) says \"$whatis\", its comment \"$name - $brief\""
done
# quasel(3)'s example, as man shows it, is a C program that compiles against
# the installed headers: the page keeps its code as the header has it.
MANWIDTH=200 LC_ALL=C.UTF-8 man -M "$man_dir" 3 quasel 2>/dev/null | col -bx \
  | sed -n '/^ *#include <stdio.h>/,/^ *Build it with/p' | sed '$d' >"$work/example.c"
grep -q 'fprintf(stderr, "%s failed: %s\\n", call, name);' "$work/example.c" \
  || complain "quasel(3)'s example lost its code: $(cat "$work/example.c")"
${CC:-cc} -std=c99 -Wall -Werror -fsyntax-only -I"$work/p/include" "$work/example.c" 2>"$work/cc.log" \
  || complain "quasel(3)'s example does not compile: $(cat "$work/cc.log")"
[[ $failed == 0 ]] && echo "PASS: $(( ${#functions[@]} + 2 )) pages"
exit $failed
