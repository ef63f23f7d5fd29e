/*
 * lcd_api.h - Quasel: drive an HD44780 character LCD on a USB board through
 * the board library (Brantor).
 *
 * The caller opens the board (BRT_Open, BRT_Initialize), owns the handle and
 * passes it to every call; Quasel keeps no state between calls and never
 * opens, closes or keeps a handle. Usual order: ATF_LCDAttach, ATF_LCDInit,
 * any writes and reads, ATF_LCDDetach, then BRT_Close.
 *
 * Every function returns a result code: 0 on success, ATF_LCD_ERR_NOFILE or
 * ATF_LCD_ERR_PARAM from Quasel itself, or the board library's own failure
 * code passed through bit for bit (see brantor.h).
 *
 * Loading: on Windows, Quasel.dll starts Windows Sockets 1.1 when a process
 * loads it. When that fails it shows one message box ("Windows ｿｹｯﾄの初期化に
 * 失敗しました。") and refuses to load, so LoadLibrary gives NULL and a program
 * linked against it does not start. On Linux there is no socket layer to
 * start and loading cannot fail on the library's own account.
 */
#ifndef QUASEL_LCD_API_H
#define QUASEL_LCD_API_H

#include <stdint.h>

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
 * lcdlib/quasel.def and callers import them through Quasel.lib; elsewhere the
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

#ifdef __cplusplus
extern "C" {
#endif

/** Success. */
#define ATF_LCD_SUCCESS ((int32_t)0)
/** "Quasel.atf" was found nowhere on the module search path (0xFFFF0002). */
#define ATF_LCD_ERR_NOFILE ((int32_t)-65534)
/** A required pointer argument was null; nothing was sent (0xFFFF0003). */
#define ATF_LCD_ERR_PARAM ((int32_t)-65533)

/* Display instructions (HD44780 instruction set) for ATF_LCDWriteReg. */
#define LCD_CLEAR 0x01      /**< clear all characters, address to 0x00 */
#define LCD_HOME 0x02       /**< address to 0x00 (line 1) without clearing */
#define LCD_DISPLAY_ON 0x0C /**< display on, cursor off, blink off */
#define LCD_LINE2 0xC0      /**< address to 0x40 (start of line 2) */

/** Finds "Quasel.atf" and has the board download and start it.
 *  On Windows the system's SearchPathA finds it, in its standard order: the
 *  running program's directory, the current directory, the system
 *  directories, then each PATH directory; a found path that does not fit
 *  260 bytes (259 characters and the terminator) counts as not found. On
 *  Linux: the running program's directory, the current directory, the data
 *  directories (share/quasel of the prefix the library is installed in, then
 *  of the prefix it was built for, then /usr/share/quasel), then each PATH
 *  directory in order; only a regular file with read permission counts, and
 *  a candidate whose full path does not fit 260 bytes is passed over like a
 *  missing file. Returns 0 when the module runs, ATF_LCD_ERR_NOFILE (no
 *  board call made) or the board library's result. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDAttach(uint32_t handle);

/** Stops the module (board set-command 0), whether or not it was attached. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDDetach(uint32_t handle);

/** Selects the board port the display is wired to; all 32 bits are sent. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDSetPort(uint32_t handle, int32_t port);

/** Reads the instruction register (busy flag | address counter) into *value.
 *  *value is untouched on failure. Null value: ATF_LCD_ERR_PARAM, no call. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDReadReg(uint32_t handle, uint8_t *value);

/** Reads the data register into *value; as ATF_LCDReadReg otherwise. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDReadData(uint32_t handle, uint8_t *value);

/** Writes one instruction byte (LCD_CLEAR, LCD_HOME, ...). */
QUASEL_API int32_t QUASEL_CALL ATF_LCDWriteReg(uint32_t handle, uint8_t value);

/** Writes one character byte at the current display address. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDWriteData(uint32_t handle, uint8_t value);

/** Initialises the display controller. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDInit(uint32_t handle);

/** Writes the zero-terminated byte string `text` (borrowed) from the current
 *  display address; bytes go unchanged, at most the first 256 are sent.
 *  Null text: ATF_LCD_ERR_PARAM, no call. */
QUASEL_API int32_t QUASEL_CALL ATF_LCDPuts(uint32_t handle, const char *text);

/** Symbolic name of Quasel's own result codes ("ATF_LCD_ERR_NOFILE"), or
 *  null for a code that comes from the board library (use BRT_ErrorName).
 *  Inline, so the library's exports stay the nine functions above. */
static inline const char *ATF_LCDErrorName(int32_t code)
{
	switch (code) {
	case ATF_LCD_SUCCESS: return "ATF_LCD_SUCCESS";
	case ATF_LCD_ERR_NOFILE: return "ATF_LCD_ERR_NOFILE";
	case ATF_LCD_ERR_PARAM: return "ATF_LCD_ERR_PARAM";
	default: return 0;
	}
}

/** One sentence for Quasel's own result codes, or null as ATF_LCDErrorName. */
static inline const char *ATF_LCDStrError(int32_t code)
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
