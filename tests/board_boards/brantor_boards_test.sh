#!/usr/bin/env bash
# brantor-boards as a user runs it: the listing of a file, --check's exit
# status and words for a bad line, no file, an unknown argument; and its
# manual pages as man and lexgrog read them.
set -euo pipefail
: "${BRANTOR_BOARDS_EXE:?}" "${MAN_PAGES:?}"
work=$(mktemp -d "${TMPDIR:-/tmp}/brantor-boards.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
run() { env -i PATH=/usr/bin:/bin HOME="$work/home" VBOARD_DIR="$work/vboard" "$@" "$BRANTOR_BOARDS_EXE" "${args[@]}" >"$work/out" 2>&1; }

args=()
run && grep -q "^no boards file (looked for $work/home/.config/brantor/boards.conf, /etc/brantor/boards.conf): every board is virtual$" "$work/out" \
  || [[ -f /etc/brantor/boards.conf ]] || fail "without a file: $(cat "$work/out")"

printf '# desk\nboard 0 serial %s\nboard 2 virtual\n' "$work/missing-tty" >"$work/good.conf"
run BRANTOR_BOARDS="$work/good.conf" || fail "listing exited $?: $(cat "$work/out")"
printf -v expected 'boards file %s (BRANTOR_BOARDS)\nboard 0: serial %s (lcdserializer, 9600 baud): no such device\nboard 2: virtual (vboard --board 2): not there (no vboard runs as board 2)\nany other board is virtual' \
  "$work/good.conf" "$work/missing-tty"
[[ $(cat "$work/out") == "$expected" ]] || fail "listing: $(cat "$work/out")"
args=(--check)
run BRANTOR_BOARDS="$work/good.conf" || fail "--check of a good file exited $?"
[[ ! -s $work/out ]] || fail "--check of a good file printed: $(cat "$work/out")"

printf 'board 0 serial /dev/ttyS0\nboard 0 virtual\n' >"$work/bad.conf"
if run BRANTOR_BOARDS="$work/bad.conf"; then fail "--check of a bad file exited 0"; fi
grep -q "^$work/bad.conf:2: bad line: board 0 is named on line 1 already$" "$work/out" || fail "--check said: $(cat "$work/out")"
args=()
run BRANTOR_BOARDS="$work/bad.conf" || fail "a listing of a bad file exited $?"

# A running vboard the file does not name is listed as there.
vboard_pid=
if [[ -n ${VBOARD_EXE:-} ]]; then
  VBOARD_DIR="$work/vboard" "$VBOARD_EXE" --board 7 >"$work/vboard.log" 2>&1 &
  vboard_pid=$!
  trap 'kill "$vboard_pid" 2>/dev/null; wait "$vboard_pid" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 200); do VBOARD_DIR="$work/vboard" "$VBOARD_EXE" show --board 7 >/dev/null 2>&1 && break; sleep 0.05; done
  run BRANTOR_BOARDS="$work/good.conf" || fail "listing exited $?"
  grep -qx 'board 7: virtual (vboard --board 7): there' "$work/out" || fail "the running board 7 is not listed: $(cat "$work/out")"
fi

args=(--frobnicate)
status=0; run || status=$?
[[ $status == 2 ]] || fail "an unknown argument exited $status"

for page in $MAN_PAGES; do
  warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) || true
  [[ -z $warnings ]] || fail "man --warnings $(basename "$page"): $warnings"
  lexgrog "$page" >/dev/null 2>"$work/lexgrog" || fail "lexgrog $(basename "$page"): $(cat "$work/lexgrog")"
  [[ ! -s $work/lexgrog ]] || fail "lexgrog $(basename "$page"): $(cat "$work/lexgrog")"
done
echo "PASS: brantor-boards"
