/* SPDX-License-Identifier: MIT */
/**
 * lcd_api.h - Quasel: drive an HD44780 character LCD on a USB board through
 * the board library (Brantor).
 *
 * @page quasel drive an HD44780 character LCD on a USB board
 * @include <quasel/lcd_api.h>
 * @include <quasel/brantor.h>
 * @synopsis Link with `-lQuasel -lBrantor`: pkg-config --cflags --libs quasel,
 * @synopsis or find_package(Quasel) and Quasel::Quasel in CMake.
 *
 * Quasel drives a character LCD with the HD44780 instruction set (20
 * characters on each of two lines) that is wired to a programmable USB
 * board. It does no input or output of its own: each of its nine functions
 * becomes one or two calls of the board library Brantor, which downloads the
 * ATF module `Quasel.atf` into the board and carries numbered user commands
 * to it; the module carries them out against the display.
 *
 * Quasel keeps no state. The caller opens the board, owns the board handle
 * and passes it to every call; Quasel never opens, closes or keeps a handle.
 * It borrows the handle, and any pointer argument, for the length of one
 * call. A handle is not thread-safe: the calls on one handle are made one at
 * a time.
 *
 * The board may be real or virtual: the board library decides what board n
 * is (its boards file names a display on a USB-serial adapter, for
 * example; any other board is the simulated one), and every function here
 * behaves the same on each. On an adapter that cannot be read, the
 * library answers ATF_LCDReadReg and ATF_LCDReadData from its model of the
 * controller, kept in step with every byte it sent: what the display holds
 * if it took them all (see boards.conf(5)).
 *
 * @section The sequence
 * 1. BRT_Open(3) opens board 0 and gives its handle (0: not plugged in, or
 *    held by another program); BRT_Initialize(3) resets its USB side.
 * 2. ATF_LCDAttach(3) finds `Quasel.atf` and has the board run it.
 * 3. ATF_LCDInit(3) runs the controller's initialisation (8-bit bus, two
 *    lines, 5x8 dots, display off, clear, entry mode increment) and leaves
 *    the display off, cleared.
 * 4. ATF_LCDWriteReg(3) with LCD_CLEAR and then LCD_DISPLAY_ON switches it
 *    on. A program that skips this step gets 0 from every call and a blank
 *    display.
 * 5. Any writes and reads: ATF_LCDPuts(3), ATF_LCDWriteReg(3),
 *    ATF_LCDWriteData(3), ATF_LCDReadReg(3), ATF_LCDReadData(3),
 *    ATF_LCDSetPort(3).
 * 6. ATF_LCDDetach(3) stops the module; BRT_Close(3) releases the board.
 *    The display keeps what it shows.
 *
 * In code:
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
 * Quasel checks none of this order: each function makes its board calls
 * whatever came before.
 *
 * @section Display instructions
 * @item LCD_CLEAR
 * 0x01: clear all characters, address to 0x00.
 * @item LCD_HOME
 * 0x02: address to 0x00 (line 1) without clearing.
 * @item LCD_DISPLAY_ON
 * 0x0C: display on, cursor off, blink off.
 * @item LCD_LINE2
 * 0xC0: address to 0x40, the start of line 2.
 *
 * Any other HD44780 instruction goes through ATF_LCDWriteReg(3) too:
 * 0x80 | address moves to a display address, 0x40 | address into the
 * character generator RAM (CGRAM).
 *
 * Display text is bytes, shown as the controller's character ROM (A00) has
 * them: ASCII letters, digits and signs at 0x20-0x7D (0x5C is the yen
 * sign), the half-width katakana of code page 932 at 0xA1-0xDF, and the
 * eight user glyphs of CGRAM at 0x00-0x07. Line 1 starts at address 0x00,
 * line 2 at 0x40; each shows 20 characters.
 *
 * @section RETURN VALUE
 * Every function returns a result code: ATF_LCD_SUCCESS (0) on success;
 * ATF_LCD_ERR_NOFILE (0xFFFF0002) when ATF_LCDAttach(3) finds no module
 * file; ATF_LCD_ERR_PARAM (0xFFFF0003) for a null pointer argument;
 * otherwise the board library's negative BRT_ERROR_* code (brantor.h),
 * passed through bit for bit. ATF_LCDErrorName(3) and ATF_LCDStrError(3)
 * name Quasel's own codes (null for others); BRT_ErrorName(3) and
 * BRT_StrError(3) name the board library's.
 *
 * @failures Board library failures any call on a handle can give:
 * BRT_ERROR_NOT_FOUND (unknown or closed handle), BRT_ERROR_TIMEOUT and
 * BRT_ERROR_NO_DEVICE (the handle dies), BRT_ERROR_DEAD (it died before;
 * only BRT_Close(3) is still useful), BRT_ERROR_IO.
 *
 * Calls that send a user command to the module also give
 * BRT_ERROR_NO_MODULE (no ATF_LCDAttach succeeded, or ATF_LCDDetach came
 * since) and BRT_ERROR_NO_DISPLAY (nothing answers on the selected port).
 *
 * @section FILES
 * @item Quasel.atf
 * The ATF module: looked for in the running program's directory, the
 * current directory, share/quasel of the prefix the library is installed
 * in, /usr/share/quasel, then each directory of PATH (ATF_LCDAttach(3) has
 * the whole order).
 *
 * @section NOTES
 * Linking: -lQuasel -lBrantor (pkg-config quasel; CMake Quasel::Quasel). On
 * Windows, Quasel.lib imports Quasel.dll by the undecorated names of
 * quasel.def (lib/ of the Windows archive); on 32-bit the functions are
 * __stdcall (QUASEL_CALL).
 *
 * Loading: on Windows, Quasel.dll starts Windows Sockets 1.1 when a process
 * loads it. When that fails it shows one message box ("Windows ｿｹｯﾄの初期化に失敗しました。")
 * and refuses to load, so LoadLibrary gives NULL and a program linked
 * against it does not start. On Linux there is no socket layer to start and
 * loading cannot fail on the library's own account.
 *
 * The header compiles as C89 and later, and as C++98 and later.
 *
 * @example
 * This program puts HELLO on line 1 of board 0 and cleans up on every path.
 *
 *     #include <stdio.h>
 *     #include <quasel/brantor.h>
 *     #include <quasel/lcd_api.h>
 *
 *     static int failed(const char *call, int32_t result)
 *     {
 *         const char *name = ATF_LCDErrorName(result);
 *         if (name == NULL)
 *             name = BRT_ErrorName(result);
 *         fprintf(stderr, "%s failed: %s\n", call, name);
 *         return 1;
 *     }
 *
 *     int main(void)
 *     {
 *         BRT_HANDLE board = BRT_Open(0);
 *         int32_t r;
 *         int status = 0;
 *
 *         if (board == 0) {
 *             fprintf(stderr, "board 0 is not plugged in\n");
 *             return 1;
 *         }
 *         if ((r = BRT_Initialize(board)) != 0)
 *             status = failed("BRT_Initialize", r);
 *         else if ((r = ATF_LCDAttach(board)) != 0)
 *             status = failed("ATF_LCDAttach", r);
 *         else {
 *             if ((r = ATF_LCDInit(board)) != 0)
 *                 status = failed("ATF_LCDInit", r);
 *             else if ((r = ATF_LCDWriteReg(board, LCD_CLEAR)) != 0)
 *                 status = failed("LCD_CLEAR", r);
 *             else if ((r = ATF_LCDWriteReg(board, LCD_DISPLAY_ON)) != 0)
 *                 status = failed("LCD_DISPLAY_ON", r);
 *             else if ((r = ATF_LCDPuts(board, "HELLO")) != 0)
 *                 status = failed("ATF_LCDPuts", r);
 *             ATF_LCDDetach(board);
 *         }
 *         BRT_Close(board);
 *         return status;
 *     }
 *
 * Build it with
 *
 *     cc hello.c -o hello $(pkg-config --cflags --libs quasel)
 *
 * and try it on the simulated board: vboard & then ./hello. More examples
 * (custom glyphs, reading back, a clock) are in
 * `/usr/share/doc/libquasel-dev/examples/`.
 *
 * @see ATF_LCDAttach(3), ATF_LCDDetach(3), ATF_LCDInit(3), ATF_LCDPuts(3),
 * @see ATF_LCDReadData(3), ATF_LCDReadReg(3), ATF_LCDSetPort(3),
 * @see ATF_LCDWriteData(3), ATF_LCDWriteReg(3), ATF_LCDErrorName(3),
 * @see ATF_LCDStrError(3), BRT_Open(3), BRT_ATFDownload(3),
 * @see BRT_ATFUserCommand(3), BRT_Read(3), BRT_ErrorName(3), brantor(3),
 * @see vboard(1)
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

/**
 * ATF_LCDAttach - start the ATF module on the board
 *
 * Finds the module file `Quasel.atf` and has the board download and start
 * it: BRT_ATFDownload(handle, path, 0).
 *
 * On Linux it looks in the running program's directory, the current
 * directory, the data directories (share/quasel of the prefix the library is
 * installed in, then of the prefix it was built for, then
 * /usr/share/quasel), then in each directory of PATH in order. Only a
 * regular file with read permission counts (a directory named `Quasel.atf`
 * is passed over), and a candidate whose full path does not fit 260 bytes is
 * passed over like a missing file.
 *
 * On Windows the system's SearchPathA looks in its standard order: the
 * running program's directory, the current directory, the system
 * directories, then each PATH directory. A found path that does not fit 260
 * bytes (259 characters and the terminator) counts as not found, and a
 * directory named `Quasel.atf` counts as found.
 *
 * Call it after BRT_Initialize(3) and before ATF_LCDInit(3).
 *
 * @param handle the board's handle, opened with BRT_Open(3); the caller owns
 * it, Quasel only borrows it for the call.
 * @return 0 when the module runs and takes commands; ATF_LCD_ERR_NOFILE
 * (0xFFFF0002) when the file is nowhere, without any board call; otherwise
 * the board's result: BRT_ERROR_MODULE_REFUSED when the board finds the file
 * corrupt or foreign (a module that ran before keeps running);
 * BRT_ERROR_FILE_EMPTY, BRT_ERROR_FILE_TOO_BIG or BRT_ERROR_FILE_UNREADABLE
 * for a file the board library cannot take; and on Windows
 * BRT_ERROR_FILE_IS_DIR for a directory of that name that the search found
 * (on Linux the search passes directories over, and gives
 * ATF_LCD_ERR_NOFILE when nothing else is found).
 * @failures
 * @see quasel(3), ATF_LCDDetach(3), ATF_LCDInit(3), BRT_ATFDownload(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDAttach(uint32_t handle);

/**
 * ATF_LCDDetach - stop the ATF module on the board
 *
 * Stops the module: BRT_ATFSetCommand(handle, 0), whether or not it was
 * attached. The display keeps what it shows; later user commands give
 * BRT_ERROR_NO_MODULE. Call it before BRT_Close(3).
 *
 * @param handle the board's handle, the caller's; borrowed for the call.
 * @return 0 when the module was stopped (0 also when none ran), or the
 * board's result.
 * @failures
 * @see quasel(3), ATF_LCDAttach(3), BRT_ATFSetCommand(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDDetach(uint32_t handle);

/**
 * ATF_LCDSetPort - select the board port the display is wired to
 *
 * Sends user command 1 with all 32 bits of `port` unchanged. Which port the
 * display hangs on is the module's matter: `Quasel.atf` has it on port 0, the
 * one selected when the module starts; after any other number the display
 * commands give BRT_ERROR_NO_DISPLAY.
 *
 * @param handle the board's handle, the caller's; borrowed for the call.
 * @param port the port number, sent as it is.
 * @return 0 on success, or the board's result: BRT_ERROR_NO_MODULE (no
 * module runs).
 * @failures
 * @see quasel(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDSetPort(uint32_t handle, int32_t port);

/**
 * ATF_LCDReadReg - read the display's status byte
 *
 * Reads the instruction register into *value (user command 2, then
 * BRT_Read(3) of one byte): bit 7 is the busy flag, bits 0-6 the address
 * counter (line 1 starts at 0x00, line 2 at 0x40).
 *
 * @param handle the board's handle, the caller's; borrowed for the call.
 * @param value points to one writable byte of the caller's; it is written
 * only on success.
 * @return 0 on success; ATF_LCD_ERR_PARAM (0xFFFF0003) when `value` is null
 * (nothing is sent); otherwise the board's result, after which no read is
 * made and *value is untouched: BRT_ERROR_NO_MODULE (no module runs: no
 * successful ATF_LCDAttach(3), or ATF_LCDDetach(3) since),
 * BRT_ERROR_NO_DISPLAY (nothing answers on the selected port).
 * @failures
 * @see quasel(3), ATF_LCDReadData(3), ATF_LCDWriteReg(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDReadReg(uint32_t handle, uint8_t *value);

/**
 * ATF_LCDReadData - read the display's data byte
 *
 * Reads the byte at the address counter, display data or CGRAM, into *value
 * (user command 3, then BRT_Read(3) of one byte); the address counter moves
 * on by one, as after a write. Set the address first (0x80 | address, or
 * 0x40 | address for CGRAM, with ATF_LCDWriteReg(3)).
 *
 * @param handle the board's handle, the caller's; borrowed for the call.
 * @param value points to one writable byte of the caller's; it is written
 * only on success.
 * @return As ATF_LCDReadReg(3): 0 on success; ATF_LCD_ERR_PARAM (0xFFFF0003)
 * when `value` is null (nothing is sent); otherwise the board's result,
 * after which no read is made and *value is untouched: BRT_ERROR_NO_MODULE
 * (no module runs: no successful ATF_LCDAttach(3), or ATF_LCDDetach(3)
 * since), BRT_ERROR_NO_DISPLAY (nothing answers on the selected port).
 * @failures
 * @see quasel(3), ATF_LCDReadReg(3), ATF_LCDWriteReg(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDReadData(uint32_t handle, uint8_t *value);

/**
 * ATF_LCDWriteReg - write an instruction byte to the display
 *
 * Writes `value` to the controller's instruction register (user command 4):
 * LCD_CLEAR (0x01), LCD_HOME (0x02), LCD_DISPLAY_ON (0x0C), LCD_LINE2
 * (0xC0), or any HD44780 instruction, such as 0x80 | address (move to a
 * display address: line 1 starts at 0x00, line 2 at 0x40) or 0x40 | address
 * (move into CGRAM, where the eight user glyphs live: 8 bytes each, 5 dots a
 * row).
 *
 * @param handle the board's handle, the caller's; borrowed for the call.
 * @param value the instruction byte.
 * @return 0 on success, or the board's result: BRT_ERROR_NO_MODULE (no
 * module runs: no successful ATF_LCDAttach(3), or ATF_LCDDetach(3) since),
 * BRT_ERROR_NO_DISPLAY (nothing answers on the selected port).
 * @failures
 * @see quasel(3), ATF_LCDWriteData(3), ATF_LCDPuts(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDWriteReg(uint32_t handle, uint8_t value);

/**
 * ATF_LCDWriteData - write a character byte to the display
 *
 * Writes `value` to the data register (user command 5): a character at the
 * current display address, or, after 0x40 | address, one row of a CGRAM
 * glyph (its low 5 bits are the dots, bit 4 the left one; 8 rows a glyph,
 * glyphs 0-7). The address moves on by one. Character codes 0-7 show the
 * CGRAM glyphs; they cannot go through ATF_LCDPuts(3), where 0 ends the
 * string.
 *
 * @param handle the board's handle, the caller's; borrowed for the call.
 * @param value the character code or glyph row.
 * @return As ATF_LCDWriteReg(3): 0 on success, or the board's result:
 * BRT_ERROR_NO_MODULE (no module runs: no successful ATF_LCDAttach(3), or
 * ATF_LCDDetach(3) since), BRT_ERROR_NO_DISPLAY (nothing answers on the
 * selected port).
 * @failures
 * @see quasel(3), ATF_LCDWriteReg(3), ATF_LCDPuts(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDWriteData(uint32_t handle, uint8_t value);

/**
 * ATF_LCDInit - initialise the display controller
 *
 * Sends user command 6: the module runs the controller's initialisation by
 * instruction (8-bit bus, two lines, 5x8 dots), which leaves the display
 * OFF, cleared, with the address at 0x00 and entry mode increment. Follow it
 * with ATF_LCDWriteReg(handle, LCD_CLEAR) and ATF_LCDWriteReg(handle,
 * LCD_DISPLAY_ON): until then nothing written shows. Call it after
 * ATF_LCDAttach(3).
 *
 * @param handle the board's handle, the caller's; borrowed for the call.
 * @return As ATF_LCDWriteReg(3): 0 on success, or the board's result:
 * BRT_ERROR_NO_MODULE (no module runs: no successful ATF_LCDAttach(3), or
 * ATF_LCDDetach(3) since), BRT_ERROR_NO_DISPLAY (nothing answers on the
 * selected port).
 * @failures
 * @see quasel(3), ATF_LCDAttach(3), ATF_LCDWriteReg(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDInit(uint32_t handle);

/**
 * ATF_LCDPuts - write a string to the display
 *
 * Writes the zero-terminated byte string `text` from the current display
 * address (user command 7 with the bytes, without the terminator). Bytes go
 * unchanged: no code conversion, control bytes are characters too. At most
 * the first 256 bytes are sent. A line shows 20 characters; what goes
 * beyond runs into addresses the display does not show.
 *
 * @param handle the board's handle, the caller's; borrowed for the call.
 * @param text the string, borrowed for the call.
 * @return 0 on success; ATF_LCD_ERR_PARAM (0xFFFF0003) when `text` is null
 * (nothing is sent); otherwise the board's result as ATF_LCDWriteReg(3):
 * BRT_ERROR_NO_MODULE (no module runs: no successful ATF_LCDAttach(3), or
 * ATF_LCDDetach(3) since), BRT_ERROR_NO_DISPLAY (nothing answers on the
 * selected port).
 * @failures
 * @example
 *     ATF_LCDWriteReg(board, LCD_LINE2);
 *     ATF_LCDPuts(board, "line two");
 * @see quasel(3), ATF_LCDWriteReg(3)
 */
QUASEL_API int32_t QUASEL_CALL ATF_LCDPuts(uint32_t handle, const char *text);

/**
 * ATF_LCDErrorName - name Quasel's own result codes
 *
 * Gives the symbolic name of ATF_LCD_SUCCESS, ATF_LCD_ERR_NOFILE and
 * ATF_LCD_ERR_PARAM (such as "ATF_LCD_ERR_NOFILE"). Inline, not an export
 * of the library, so that its exports stay the nine functions above.
 *
 * @param code a result code.
 * @return A string in static storage, or null for a code that is not
 * Quasel's own: those come from the board library, and BRT_ErrorName(3)
 * and BRT_StrError(3) name them.
 * @see quasel(3), ATF_LCDStrError(3), BRT_ErrorName(3)
 */
QUASEL_INLINE const char *ATF_LCDErrorName(int32_t code)
{
	switch (code) {
	case ATF_LCD_SUCCESS: return "ATF_LCD_SUCCESS";
	case ATF_LCD_ERR_NOFILE: return "ATF_LCD_ERR_NOFILE";
	case ATF_LCD_ERR_PARAM: return "ATF_LCD_ERR_PARAM";
	default: return 0;
	}
}

/**
 * ATF_LCDStrError - describe Quasel's own result codes
 *
 * Gives one sentence for people for ATF_LCD_SUCCESS, ATF_LCD_ERR_NOFILE and
 * ATF_LCD_ERR_PARAM. Inline, not an export of the library.
 *
 * @param code a result code.
 * @return A string in static storage, or null for a code that is not
 * Quasel's own, as ATF_LCDErrorName(3).
 * @see quasel(3), ATF_LCDErrorName(3), BRT_StrError(3)
 */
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
