#!/usr/bin/env bash
# Usage: headers_test.sh HEADER... (every header installed in include/quasel/)
# Each header's first line names its licence (SPDX). Compiles a caller of
# both headers (included as installed, <quasel/...>) with each compiler,
# language and target of the table, -Wall -Wextra -pedantic -Werror; the
# caller checks the version macros against PROJECT_VERSION. A compiler that
# is not installed fails the row.
set -euo pipefail
: "${PROJECT_VERSION:?PROJECT_VERSION: the version the headers must give}"
work=$(mktemp -d "${TMPDIR:-/tmp}/quasel-headers.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir "$work/quasel"
cp "$@" "$work/quasel/"
for header in "$@"; do
  [[ $(head -n 1 "$header") == "/* SPDX-License-Identifier: MIT */" ]] \
    || { echo "FAIL: $(basename "$header") does not start with its SPDX licence line"; exit 1; }
done
IFS=. read -r major minor patch _ <<<"$PROJECT_VERSION"

cat >"$work/caller.c" <<'CALLER'
#include <quasel/lcd_api.h>
#include <quasel/brantor.h>

int uses_both(BRT_HANDLE board);
int uses_both(BRT_HANDLE board)
{
	int32_t (QUASEL_CALL *puts_fn)(uint32_t, const char *) = ATF_LCDPuts;
	BRT_HANDLE (BRT_CALL *open_fn)(uint32_t) = BRT_Open;
	return ATF_LCDErrorName(ATF_LCD_ERR_PARAM) != 0 && ATF_LCDStrError(ATF_LCD_ERR_NOFILE) != 0 &&
	       BRT_ErrorName(BRT_ERROR_TIMEOUT) != 0 && BRT_StrError(BRT_SUCCESS) != 0 && puts_fn != 0 && open_fn != 0 &&
	       board != 0 && BRT_ERROR_OTHER < 0 && LCD_DISPLAY_ON == 0x0C;
}

/* The version macros, usable in #if and equal to the project's version. */
#if QUASEL_VERSION != QUASEL_MAKE_VERSION(EXPECTED_MAJOR, EXPECTED_MINOR, EXPECTED_PATCH) || \
    QUASEL_VERSION_MAJOR != EXPECTED_MAJOR || QUASEL_VERSION_MINOR != EXPECTED_MINOR || \
    QUASEL_VERSION_PATCH != EXPECTED_PATCH || QUASEL_VERSION < QUASEL_MAKE_VERSION(0, 255, 255)
#error "QUASEL_VERSION is not the project's version"
#endif
#if BRANTOR_VERSION != BRANTOR_MAKE_VERSION(EXPECTED_MAJOR, EXPECTED_MINOR, EXPECTED_PATCH) || \
    BRANTOR_VERSION_MAJOR != EXPECTED_MAJOR || BRANTOR_VERSION_MINOR != EXPECTED_MINOR || \
    BRANTOR_VERSION_PATCH != EXPECTED_PATCH
#error "BRANTOR_VERSION is not the project's version"
#endif
typedef char version_string_check[sizeof(QUASEL_VERSION_STRING) == sizeof(EXPECTED_STRING) ? 1 : -1];
typedef char brantor_string_check[sizeof(BRANTOR_VERSION_STRING) == sizeof(EXPECTED_STRING) ? 1 : -1];
CALLER

# name|compiler|language and target flags
table=(
  "C89|gcc|-x c -std=c89"
  "C99|gcc|-x c -std=c99"
  "C11|gcc|-x c -std=c11"
  "C89 clang|clang|-x c -std=c89"
  "C++98|g++|-x c++ -std=c++98"
  "C++11|g++|-x c++ -std=c++11"
  "C++14|g++|-x c++ -std=c++14"
  "C++17|g++|-x c++ -std=c++17"
  "C++20|g++|-x c++ -std=c++20"
  "C++98 clang|clang++|-x c++ -std=c++98"
  "MSVC x86 C|clang|--target=i686-pc-windows-msvc -x c"
  "MSVC x86 C++|clang|--target=i686-pc-windows-msvc -x c++"
  "MSVC x64 C|clang|--target=x86_64-pc-windows-msvc -x c"
  "MSVC x64 C++|clang|--target=x86_64-pc-windows-msvc -x c++"
  "mingw-w64 x86 C89|i686-w64-mingw32-gcc|-x c -std=c89"
  "mingw-w64 x64 C++98|x86_64-w64-mingw32-g++|-x c++ -std=c++98"
)
failed=0
for row in "${table[@]}"; do
  IFS='|' read -r name compiler flags <<<"$row"
  # shellcheck disable=SC2086
  if ! "$compiler" $flags -Wall -Wextra -pedantic -Werror -fsyntax-only -I "$work" \
       -DEXPECTED_MAJOR="$major" -DEXPECTED_MINOR="$minor" -DEXPECTED_PATCH="$patch" \
       -DEXPECTED_STRING="\"$PROJECT_VERSION\"" "$work/caller.c" \
       >"$work/log" 2>&1; then
    echo "FAIL: $name ($compiler $flags):"; cat "$work/log"
    failed=1
  fi
done
[[ $failed == 0 ]] && echo "PASS: ${#table[@]} ways"
exit $failed
