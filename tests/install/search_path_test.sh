#!/usr/bin/env bash
# Where the build's programs and libraries look for libraries: every ELF
# program, library and module in the build tree (tests and benchmarks too)
# and in an install may name only absolute folders or folders relative to
# its own file ($ORIGIN) in RUNPATH/RPATH. An empty entry (a leading,
# trailing or doubled colon) or a relative one makes the loader search the
# current directory. An install names no folder of the build tree either.
set -euo pipefail
: "${BUILD_DIR:?BUILD_DIR: the build tree to check}"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/search-path.XXXXXX")
trap 'rm -rf "$WORK"' EXIT
failures=0

# search_path FILE: the file's RUNPATH and RPATH, one per line.
search_path() {
  readelf -d "$1" 2>/dev/null | sed -n 's/.*(\(RUNPATH\|RPATH\)).*: \[\(.*\)\]$/\2/p'
}

# check_tree DIR FORBIDDEN: every ELF program or shared object under DIR;
# FORBIDDEN, when not empty, is a folder no entry may lie in.
check_tree() {
  local dir=$1 forbidden=$2 count=0 file path entry
  while IFS= read -r -d '' file; do
    readelf -h "$file" 2>/dev/null | grep -Eq 'Type: +(EXEC|DYN)' || continue
    count=$((count + 1))
    while IFS= read -r path; do
      # A trailing colon leaves no field for read -a: test the string too.
      if [[ -z $path || $path == :* || $path == *: || $path == *::* ]]; then
        echo "FAIL: $file: empty entry in '$path'"; failures=$((failures + 1))
      fi
      IFS=: read -ra entries <<<"$path"
      for entry in "${entries[@]}"; do
        case $entry in
          '' ) ;;
          '$ORIGIN' | '$ORIGIN/'* | '${ORIGIN}' | '${ORIGIN}/'* | /*)
            if [[ -n $forbidden && $entry == "$forbidden"* ]]; then
              echo "FAIL: $file: '$entry' lies in $forbidden"; failures=$((failures + 1))
            fi ;;
          *) echo "FAIL: $file: relative entry '$entry' in '$path'"; failures=$((failures + 1)) ;;
        esac
      done
    done < <(search_path "$file")
  done < <(find "$dir" -type f \( -perm -u+x -o -name '*.so*' \) ! -name '*.o' -print0)
  echo "-- $count ELF files under $dir"
  [[ $count -gt 0 ]] || { echo "FAIL: no ELF file under $dir"; failures=$((failures + 1)); }
}

# The check itself, on files made to fail it.
mkdir "$WORK/probe"
echo 'int main(void) { return 0; }' >"$WORK/probe/main.c"
for bad in '/usr/lib:' ':/usr/lib' '/usr/lib::/lib' 'lib' '$ORIGIN/../lib:lib'; do
  rm -f "$WORK/probe/a.out"
  cc -o "$WORK/probe/a.out" "$WORK/probe/main.c" -Wl,--enable-new-dtags,-rpath,"$bad"
  before=$failures
  check_tree "$WORK/probe" "" >/dev/null
  [[ $failures -gt $before ]] || { echo "FAIL: RUNPATH '$bad' passed the check"; exit 1; }
  failures=$before
done

check_tree "$BUILD_DIR" ""
cmake --install "$BUILD_DIR" --prefix "$WORK/installed" >"$WORK/install.log" || { cat "$WORK/install.log"; exit 1; }
check_tree "$WORK/installed" "$(cd "$BUILD_DIR" && pwd -P)"
[[ $failures -eq 0 ]] || { echo "FAIL: $failures bad search path entries"; exit 1; }
echo "PASS: search paths"
