/* SPDX-License-Identifier: MIT */
/*
 * lcd_api.h - Quasel: drive an HD44780 character LCD on a USB board through
 * the board library (Brantor).
 *
 *     #include <quasel/lcd_api.h>    (and <quasel/brantor.h> for BRT_Open)
 *
 * The caller opens the board, owns the handle and passes it to every call;
 * Quasel keeps no state between calls and never opens, closes or keeps a
 * handle. It borrows the handle, and any pointer argument, for the length of
 * one call. The usual order:
 *
 *     h = BRT_Open(0);                  0: no board 0, or another program holds it
 *     BRT_Initialize(h);
 *     ATF_LCDAttach(h);                 the board runs the module Quasel.atf
 *     ATF_LCDInit(h);                   leaves the display OFF and cleared
 *     ATF_LCDWriteReg(h, LCD_CLEAR);
 *     ATF_LCDWriteReg(h, LCD_DISPLAY_ON);   only now does the display show anything
 *     ATF_LCDPuts(h, "HELLO");          ... any writes and reads
 *     ATF_LCDDetach(h);                 the display keeps what it shows
 *     BRT_Close(h);
 *
 * ATF_LCDInit runs the controller's initialisation (8-bit bus, two lines,
 * 5x8 dots, display off, clear, entry mode increment): a program that skips
 * LCD_DISPLAY_ON gets 0 from every call and a blank display. Quasel checks
 * none of this order; each function makes its board calls whatever came
 * before.
 *
 * Every function returns a result code: ATF_LCD_SUCCESS (0) on success,
 * ATF_LCD_ERR_NOFILE or ATF_LCD_ERR_PARAM from Quasel itself, or the board
 * library's failure code (a negative BRT_ERROR_* of brantor.h) passed
 * through bit for bit. Board results that any call on a handle can give:
 * BRT_ERROR_NOT_FOUND (unknown or closed handle), BRT_ERROR_TIMEOUT and
 * BRT_ERROR_NO_DEVICE (the handle dies), BRT_ERROR_DEAD (it died before),
 * BRT_ERROR_IO. Calls that send a user command to the module also give
 * BRT_ERROR_NO_MODULE (no ATF_LCDAttach succeeded, or ATF_LCDDetach came
 * since) and BRT_ERROR_NO_DISPLAY (nothing answers on the selected port).
 * ATF_LCDErrorName and ATF_LCDStrError name Quasel's own codes (null for
 * others); BRT_ErrorName and BRT_StrError name the board library's.
 *
 * The board may be real or virtual: the board library decides what board n
 * is (its boards file names a display on a USB-serial adapter, for
 * example; any other board is the simulated one), and every function here
 * behaves the same on each. On an adapter that cannot be read, the
 * library answers ATF_LCDReadReg and ATF_LCDReadData from its model of the
 * controller, kept in step with every byte it sent: what the display holds
 * if it took them all (see boards.conf(5)).
 *
 * Display text is bytes, shown as the controller's character ROM (A00) has
 * them: ASCII letters, digits and signs at 0x20-0x7D (0x5C is the yen
 * sign), the half-width katakana of code page 932 at 0xA1-0xDF, and the
 * eight user glyphs of CGRAM at 0x00-0x07. Line 1 starts at address 0x00,
 * line 2 at 0x40; each shows 20 characters.
 *
 * Linking: -lQuasel -lBrantor (pkg-config quasel; CMake Quasel::Quasel). On
 * Windows, Quasel.lib imports Quasel.dll by the undecorated names of
 * quasel.def (lib/ of the Windows archive); on 32-bit the functions are
 * __stdcall (QUASEL_CALL). Loading: on Windows, Quasel.dll starts Windows
 * Sockets 1.1 when a process loads it. When that fails it shows one message
 * box ("Windows ｿｹｯﾄの初期化に失敗しました。") and refuses to load, so
 * LoadLibrary gives NULL and a program linked against it does not start. On
 * Linux there is no socket layer to start and loading cannot fail on the
 * library's own account.
 *
 * The header compiles as C89 and later, and as C++98 and later.
 */
#ifndef QUASEL_LCD_API_H
#define QUASEL_LCD_API_H

#include <stdint.h>

/* QUASEL_VERSION_MAJOR, _MINOR, _PATCH, QUASEL_VERSION and QUASEL_MAKE_VERSION. */
#include "quasel_version.h"

/* QUASEL_CALL: the calling convention of every function. On 32-bit Windows
 * the functions are __stdcall, exported all the same under their undecorated
 * names (ATF_LCDInit, not _ATF_LCDInit@4), so that programs built with any
 * compiler or language that calls the Windows API can call them. x64 and
 * Linux have only one convention. */
#if defined(_WIN32) && !defined(_WIN64)
#define QUASEL_CALL __stdcall
#else
#define QUASEL_CALL
#endif

/* QUASEL_API: how the declarations link. On Windows the exports come from
 * quasel.def and callers import them through Quasel.lib; elsewhere the
 * library exports what is marked so. */
#if defined(_WIN32)
#if defined(QUASEL_BUILDING)
#define QUASEL_API
#else
#define QUASEL_API __declspec(dllimport)
#endif
#elif defined(QUASEL_BUILDING)
#define QUASEL_API __attribute__((visibility("default")))
#else
#define QUASEL_API
#endif

/* QUASEL_INLINE: the name helpers below are inline in every language the
 * header serves; C89 has no inline, compilers have their own spelling. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define QUASEL_INLINE static inline
#elif defined(__GNUC__) || defined(__clang__)
#define QUASEL_INLINE static __inline__
#elif defined(_MSC_VER)
#define QUASEL_INLINE static __inline
#else
#define QUASEL_INLINE static
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Success. */
#define ATF_LCD_SUCCESS ((int32_t)0)
/** "Quasel.atf" was found nowhere on the module search path (0xFFFF0002). */
#define ATF_LCD_ERR_NOFILE ((int32_t)-65534)
/** A required pointer argument (ATF_LCDReadReg, ATF_LCDReadData,
 *  ATF_LCDPuts) was null; nothing was sent (0xFFFF0003). */
#define ATF_LCD_ERR_PARAM ((int32_t)-65533)

/* Display instructions (HD44780 instruction set) for ATF_LCDWriteReg. */
#define LCD_CLEAR 0x01      /**< clear all characters, address to 0x00 */
#define LCD_HOME 0x02       /**< address to 0x00 (line 1) without clearing */
#define LCD_DISPLAY_ON 0x0C /**< display on, cursor off, blink off */
#define LCD_LINE2 0xC0      /**< address to 0x40 (start of line 2) */

/** Finds "Quasel.atf" and has the board download and start it:
 *  BRT_ATFDownload(handle, path, 0). On Windows the system's SearchPathA
 *  finds it, in its standard order: the running program's directory, the
 *  current directory, the system directories, then each PATH directory; a
 *  found path that does not fit 260 bytes (259 characters and the
 *  terminator) counts as not found, and a directory named Quasel.atf counts
 *  as found (the board library then gives BRT_ERROR_FILE_IS_DIR). On Linux:
 *  the running program's directory, the current directory, the data
 *  directories (share/quasel of the prefix the library is installed in,
 *  then of the prefix it was built for, then /usr/share/quasel), then each
 *  PATH directory in order; only a regular file with read permission counts
 *  (a directory named Quasel.atf is passed over), and a candidate whose
 *  full path does not fit 260 bytes is passed over like a missing file.
 *  Returns 0 when the module runs and takes commands; ATF_LCD_ERR_NOFILE
 *  when the file is nowhere (no board call made); otherwise the board's
 *  result: BRT_ERROR_MODULE_REFUSED (corrupt or foreign file; a module that
 *  ran before keeps running), BRT_ERROR_FILE_* (empty, too big, unreadable;
 *  on Windows a directory) or a handle failure. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDAttach(uint32_t handle);

/** Stops the module: BRT_ATFSetCommand(handle, 0), whether or not it was
 *  attached (0 also when none ran). The display keeps what it shows; later
 *  user commands give BRT_ERROR_NO_MODULE. Returns 0 or a handle failure. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDDetach(uint32_t handle);

/** Selects the board port the display is wired to (user command 1; all 32
 *  bits of `port` are sent unchanged). Which port the display hangs on is
 *  the module's matter: Quasel.atf has it on port 0, the one selected when
 *  the module starts; after any other number the display commands give
 *  BRT_ERROR_NO_DISPLAY. Returns 0, or the board's result
 *  (BRT_ERROR_NO_MODULE, a handle failure). */
QUASEL_API int32_t QUASEL_CALL ATF_LCDSetPort(uint32_t handle, int32_t port);

/** Reads the instruction register into *value (user command 2, then
 *  BRT_Read of one byte): bit 7 is the busy flag, bits 0-6 the address
 *  counter (line 1 starts at 0x00, line 2 at 0x40). `value` is the caller's,
 *  written only on success. Returns 0; ATF_LCD_ERR_PARAM when `value` is
 *  null (nothing sent); or the board's result (BRT_ERROR_NO_MODULE,
 *  BRT_ERROR_NO_DISPLAY, a handle failure), and then no read is made. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDReadReg(uint32_t handle, uint8_t *value);

/** Reads the byte at the current address (display data or CGRAM) into
 *  *value (user command 3, then BRT_Read of one byte); the address counter
 *  moves on by one, as after a write. Results as ATF_LCDReadReg. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDReadData(uint32_t handle, uint8_t *value);

/** Writes one instruction byte to the controller (user command 4): LCD_CLEAR,
 *  LCD_HOME, LCD_DISPLAY_ON, LCD_LINE2, or any HD44780 instruction, e.g.
 *  0x80 | address (move to a display address) or 0x40 | address (move into
 *  CGRAM, where the eight user glyphs live: 8 bytes each, 5 dots a row).
 *  Returns 0 or the board's result (BRT_ERROR_NO_MODULE,
 *  BRT_ERROR_NO_DISPLAY, a handle failure). */
QUASEL_API int32_t QUASEL_CALL ATF_LCDWriteReg(uint32_t handle, uint8_t value);

/** Writes one character byte at the current address (user command 5); the
 *  address moves on by one. In CGRAM (after 0x40 | address) the byte is one
 *  row of a glyph, its low 5 bits the dots. Results as ATF_LCDWriteReg. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDWriteData(uint32_t handle, uint8_t value);

/** Initialises the display controller (user command 6): 8-bit bus, two
 *  lines, 5x8 dots, then display OFF, clear, entry mode increment. Follow it
 *  with LCD_CLEAR and LCD_DISPLAY_ON. Results as ATF_LCDWriteReg. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDInit(uint32_t handle);

/** Writes the zero-terminated byte string `text` (borrowed for the call)
 *  from the current display address (user command 7 with the bytes); bytes
 *  go unchanged (no code conversion, control bytes are characters too), at
 *  most the first 256 are sent. A line shows 20; what goes beyond runs into
 *  the controller's unseen addresses. Returns 0; ATF_LCD_ERR_PARAM when
 *  `text` is null (nothing sent); or the board's result as ATF_LCDWriteReg. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDPuts(uint32_t handle, const char *text);

/** Symbolic name of Quasel's own result codes ("ATF_LCD_ERR_NOFILE"), or
 *  null for a code that comes from the board library (use BRT_ErrorName).
 *  Inline, so the library's exports stay the nine functions above. */
QUASEL_INLINE const char *ATF_LCDErrorName(int32_t code)
{
	switch (code) {
	case ATF_LCD_SUCCESS: return "ATF_LCD_SUCCESS";
	case ATF_LCD_ERR_NOFILE: return "ATF_LCD_ERR_NOFILE";
	case ATF_LCD_ERR_PARAM: return "ATF_LCD_ERR_PARAM";
	default: return 0;
	}
}

/** One sentence for Quasel's own result codes, or null as ATF_LCDErrorName. */
QUASEL_INLINE const char *ATF_LCDStrError(int32_t code)
{
	switch (code) {
	case ATF_LCD_SUCCESS: return "Success.";
	case ATF_LCD_ERR_NOFILE: return "The module file Quasel.atf was not found on the search path.";
	case ATF_LCD_ERR_PARAM: return "A required pointer argument was null.";
	default: return 0;
	}
}

#ifdef __cplusplus
}
#endif

#endif /* QUASEL_LCD_API_H */
