/* SPDX-License-Identifier: MIT */
/**
 * brantor.h - the board maker's USB library: the operations this system calls.
 *
 * @page brantor the board library: open a USB board and talk to its ATF module
 * @include <quasel/brantor.h>
 * @synopsis Link with `-lBrantor` (Brantor.lib): pkg-config --cflags --libs brantor.
 *
 * The board library opens a programmable USB board (BRT_Open(3),
 * BRT_Initialize(3), BRT_Close(3)), downloads an ATF module into it and
 * starts or stops it (BRT_ATFDownload(3), BRT_ATFSetCommand(3)), sends the
 * module numbered user commands (BRT_ATFUserCommand(3)) and reads what they
 * fetched (BRT_Read(3)). quasel(3) is built on it.
 *
 * A board handle names one open board; 0 means "no board". Every operation
 * returns a result code: BRT_SUCCESS (0) or one of the negative BRT_ERROR_*
 * values below, named by BRT_ErrorName(3). BRT_Open is the exception: it
 * returns a handle.
 *
 * The board library is not thread-safe per handle: a caller serialises the
 * calls it makes on one handle. Different handles are independent.
 *
 * Every operation on a handle is one transfer with a 1000 ms timeout. After
 * a timeout (BRT_ERROR_TIMEOUT) or a lost board (BRT_ERROR_NO_DEVICE) the
 * handle is dead: later operations on it fail at once with BRT_ERROR_DEAD;
 * only BRT_Close is still useful. A timeout says only that no reply came in
 * time, not that nothing happened: the request may have reached the board
 * and may still take effect later (a write sent to a board that was stopped
 * shows when it continues), as with a USB transfer that timed out. An
 * unknown or closed handle gives BRT_ERROR_NOT_FOUND. The library never
 * raises SIGPIPE.
 *
 * @failures Failures any operation on a handle can give:
 * BRT_ERROR_NOT_FOUND (unknown or closed handle), BRT_ERROR_TIMEOUT (no
 * reply within 1000 ms; the request may still take effect),
 * BRT_ERROR_NO_DEVICE (the board is gone), BRT_ERROR_DEAD (the handle died
 * after one of those two; only BRT_Close(3) is still useful), BRT_ERROR_IO.
 *
 * This library is the stand-in for the board maker's: it reaches the
 * simulated board vboard(1) over a local socket (on Windows, a named pipe),
 * or drives a real display itself, on a USB-serial adapter or (Linux) an I2C
 * backpack, where its boards file boards.conf(5) names one; brantor-boards(1)
 * lists the boards as the library sees them.
 * On Windows the library is Brantor.dll; programs import it by the
 * undecorated names of brantor.def (BRT_Open, not _BRT_Open@4; the file is
 * in lib/ of the Windows archive), __stdcall on 32-bit.
 *
 * The version of the headers is in BRANTOR_VERSION_MAJOR,
 * BRANTOR_VERSION_MINOR, BRANTOR_VERSION_PATCH and BRANTOR_VERSION
 * (#if BRANTOR_VERSION >= BRANTOR_MAKE_VERSION(1, 1, 0)).
 *
 * @env BRANTOR_DEBUG
 * When it is 1 as the program starts, every call of the library writes one
 * line to standard error: the call with its arguments, its result (the code
 * and its name, or the handle) and the time it took, as in
 *
 *     brantor: BRT_Open(board=0) = 1 in 0.155 ms
 *     brantor: BRT_ATFUserCommand(handle=1, code=3, param1=5, param2=0, length=5, data=[48 45 4C 4C 4F]) = 0 (BRT_SUCCESS) in 0.412 ms
 *
 *   Strings are shown in double quotes with control characters escaped, and
 *   a block of data by its first 16 bytes in hexadecimal. Any other value,
 *   or none, writes nothing.
 * @env BRANTOR_BOARDS
 * the boards file to read in place of the user's or the system's; see
 * boards.conf(5).
 * @env VBOARD_DIR
 * picks the set of simulated boards the library reaches; see vboard(1).
 *
 * @see BRT_Open(3), BRT_Initialize(3), BRT_Close(3), BRT_ATFDownload(3),
 * @see BRT_ATFSetCommand(3), BRT_ATFUserCommand(3), BRT_Read(3),
 * @see BRT_ErrorName(3), BRT_StrError(3), quasel(3), vboard(1)
 */
#ifndef BRANTOR_H
#define BRANTOR_H

#include <stdint.h>

/* BRANTOR_VERSION_MAJOR, _MINOR, _PATCH, BRANTOR_VERSION and BRANTOR_MAKE_VERSION. */
#include "brantor_version.h"

/* BRT_CALL: the calling convention of every operation. The board maker's
 * 32-bit Windows library uses __stdcall (with undecorated export names); on
 * x64 and on Linux there is only one convention. For a board library built
 * otherwise, this is the one line to change. */
#if defined(_WIN32) && !defined(_WIN64)
#define BRT_CALL __stdcall
#else
#define BRT_CALL
#endif

/* BRT_API: how the declarations link. On Windows the library's exports come
 * from brantor.def, and callers import them; elsewhere the library
 * exports what is marked so. */
#if defined(_WIN32)
#if defined(BRANTOR_BUILDING)
#define BRT_API
#else
#define BRT_API __declspec(dllimport)
#endif
#elif defined(BRANTOR_BUILDING)
#define BRT_API __attribute__((visibility("default")))
#else
#define BRT_API
#endif

/* BRT_INLINE: the name helpers at the end are inline in every language the
 * header serves; C89 has no inline, compilers have their own spelling. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L)
#define BRT_INLINE static inline
#elif defined(__GNUC__) || defined(__clang__)
#define BRT_INLINE static __inline__
#elif defined(_MSC_VER)
#define BRT_INLINE static __inline
#else
#define BRT_INLINE static
#endif

#ifdef __cplusplus
extern "C" {
#endif

/** Board handle: names one open board, 0 = none. */
typedef uint32_t BRT_HANDLE;

/** Result codes of the board library. All failures are negative. */
enum brt_error {
	BRT_SUCCESS = 0,
	/* Transport, after the common USB library convention. */
	BRT_ERROR_IO = -1,             /**< input/output error on the transfer */
	BRT_ERROR_INVALID_PARAM = -2,  /**< an argument is out of range or null */
	BRT_ERROR_ACCESS = -3,         /**< access denied */
	BRT_ERROR_NO_DEVICE = -4,      /**< the board is gone (unplugged) */
	BRT_ERROR_NOT_FOUND = -5,      /**< no such board or handle */
	BRT_ERROR_BUSY = -6,           /**< the board is held by another program; no call gives it to a
	                                    caller: BRT_Open returns 0 then */
	BRT_ERROR_TIMEOUT = -7,        /**< the transfer timed out */
	BRT_ERROR_OVERFLOW = -8,       /**< the board sent more than was asked for */
	BRT_ERROR_PIPE = -9,           /**< the board stalled the request */
	BRT_ERROR_INTERRUPTED = -10,   /**< the call was interrupted */
	BRT_ERROR_NO_MEM = -11,        /**< out of memory */
	BRT_ERROR_NOT_SUPPORTED = -12, /**< the operation is not supported */
	BRT_ERROR_DEAD = -13,          /**< the handle died after an earlier timeout or lost link */
	/* The ATF module. */
	BRT_ERROR_NO_MODULE = -20,       /**< no module is running on the board */
	BRT_ERROR_MODULE_REFUSED = -21,  /**< the board refused the module file */
	BRT_ERROR_NOTHING_TO_READ = -22, /**< a read with no byte fetched before it */
	BRT_ERROR_UNKNOWN_COMMAND = -23, /**< the module does not know the user command */
	BRT_ERROR_NO_DISPLAY = -24,      /**< no display answered on the selected port */
	/* The module file, as BRT_ATFDownload reads it. */
	BRT_ERROR_FILE_EMPTY = -30,      /**< the module file is empty */
	BRT_ERROR_FILE_TOO_BIG = -31,    /**< the module file is larger than a board takes */
	BRT_ERROR_FILE_IS_DIR = -32,     /**< the module path names a directory */
	BRT_ERROR_FILE_UNREADABLE = -33, /**< the module file cannot be opened or read */
	BRT_ERROR_OTHER = -99            /**< any other failure */
};

/**
 * BRT_Open - open a USB board
 *
 * @synopsis Link with `-lBrantor` (pkg-config --libs brantor).
 *
 * Opens board number `board` and holds it: no other program opens it until
 * the handle is closed with BRT_Close(3). The handle belongs to the caller,
 * who passes it to every other call.
 * Calls on one handle are made one at a time; different handles are
 * independent. Every operation on a handle is one transfer with a 1000 ms
 * timeout.
 *
 * @param board the board's number, 0 for the first.
 * @return The handle, or 0 when no such board is plugged in or another
 * program holds it.
 * @env BRANTOR_DEBUG
 * 1 makes every call of the library write one line to standard error (the
 * call, its arguments, its result and the time it took); see brantor(3).
 * @note This is the stand-in board library. Which board a number is comes
 * from the boards file (boards.conf(5)): a display on a USB-serial adapter
 * or (Linux) an I2C backpack that the library drives itself, or the
 * simulated board vboard(1), reached over a local socket; a board the file
 * does not name is the simulated one. A serial board's line is opened for
 * the caller alone; its reads are answered from the library's model of the
 * controller. BRT_Open gives 0 for every board a file with a bad line names;
 * brantor-boards(1) says why a board does not open. On Windows it is
 * Brantor.dll and exports the undecorated names of brantor.def, __stdcall on
 * 32-bit.
 * @see brantor(3), quasel(3), BRT_Initialize(3), BRT_Close(3),
 * @see BRT_ErrorName(3), vboard(1), boards.conf(5), brantor-boards(1)
 */
BRT_API BRT_HANDLE BRT_CALL BRT_Open(uint32_t board);

/**
 * BRT_Initialize - reset a USB board
 *
 * Resets the board's USB side and stops any running module; the display
 * keeps what it shows.
 *
 * @param handle the board's handle, from BRT_Open(3).
 * @return BRT_SUCCESS (0) or a negative BRT_ERROR_* code.
 * @failures
 * @see brantor(3), BRT_Open(3), BRT_Close(3)
 */
BRT_API int32_t BRT_CALL BRT_Initialize(BRT_HANDLE handle);

/**
 * BRT_Close - close a USB board
 *
 * Closes the handle and releases the board for other programs; the display
 * keeps what it shows. The handle is gone afterwards, whatever the result.
 *
 * @param handle the board's handle, from BRT_Open(3).
 * @return BRT_SUCCESS (0) or a negative BRT_ERROR_* code: BRT_ERROR_DEAD for
 * a handle whose link had already died, which it still closes.
 * @failures
 * @see brantor(3), BRT_Open(3)
 */
BRT_API int32_t BRT_CALL BRT_Close(BRT_HANDLE handle);

/**
 * BRT_ATFDownload - run an ATF module on the board
 *
 * Reads the module file at `path` (at most 64 KiB), downloads it into the
 * board and starts it. Success means that the module runs and takes user
 * commands. ATF_LCDAttach(3) does this with `Quasel.atf`.
 *
 * @param handle the board's handle, from BRT_Open(3).
 * @param path the module file, zero-terminated; borrowed for the call.
 * @param flags 0.
 * @return BRT_SUCCESS (0), or: BRT_ERROR_FILE_EMPTY, BRT_ERROR_FILE_TOO_BIG,
 * BRT_ERROR_FILE_IS_DIR, BRT_ERROR_FILE_UNREADABLE (the file is empty,
 * larger, a directory or cannot be read; nothing is sent);
 * BRT_ERROR_MODULE_REFUSED (the board finds it corrupt, truncated or
 * foreign; a module that ran before keeps running); BRT_ERROR_INVALID_PARAM
 * (null `path` or non-zero `flags`).
 * @failures
 * @see brantor(3), BRT_ATFSetCommand(3), ATF_LCDAttach(3)
 */
BRT_API int32_t BRT_CALL BRT_ATFDownload(BRT_HANDLE handle, const char *path, uint32_t flags);

/**
 * BRT_ATFSetCommand - set the module command; 0 stops the module
 *
 * Sets the module command; 0 stops the running module, after which user
 * commands give BRT_ERROR_NO_MODULE. ATF_LCDDetach(3) does this.
 *
 * @param handle the board's handle, from BRT_Open(3).
 * @param command 0.
 * @return BRT_SUCCESS (0), also when no module runs; BRT_ERROR_NOT_SUPPORTED
 * for a `command` other than 0.
 * @failures
 * @see brantor(3), BRT_ATFDownload(3), ATF_LCDDetach(3)
 */
BRT_API int32_t BRT_CALL BRT_ATFSetCommand(BRT_HANDLE handle, uint32_t command);

/**
 * BRT_ATFUserCommand - deliver a user command to the running module
 *
 * Delivers user command `code` with two parameters and an optional data
 * block to the running module. Quasel's functions send the codes of
 * `Quasel.atf`: 1 select port, 2 read status, 3 read data, 4 write
 * instruction, 5 write data, 6 initialise, 7 write string (the block holds
 * `param1` bytes, at most 256). For a read command, success means that the
 * byte it fetched is ready for BRT_Read(3).
 *
 * @param handle the board's handle, from BRT_Open(3).
 * @param code the user command.
 * @param param1 its first parameter.
 * @param param2 its second parameter.
 * @param data the block; may be null when `length` is 0; borrowed for the call.
 * @param length the block's size in bytes.
 * @return BRT_SUCCESS (0), or: BRT_ERROR_NO_MODULE (no module runs),
 * BRT_ERROR_UNKNOWN_COMMAND (a code the module does not know),
 * BRT_ERROR_INVALID_PARAM (a block that does not fit the command; code 7:
 * `length` must equal `param1`, at most 256), BRT_ERROR_NO_DISPLAY (nothing
 * answers on the selected port).
 * @failures
 * @see brantor(3), quasel(3), BRT_Read(3)
 */
BRT_API int32_t BRT_CALL BRT_ATFUserCommand(BRT_HANDLE handle, uint32_t code, uint32_t param1, uint32_t param2, const void *data,
                                            uint32_t length);

/**
 * BRT_Read - read the bytes the module fetched
 *
 * Reads up to `length` bytes that the module produced for the preceding read
 * command into the caller's `buffer`. The fetched byte is consumed.
 * ATF_LCDReadReg(3) and ATF_LCDReadData(3) call it with a length of 1.
 *
 * @param handle the board's handle, from BRT_Open(3).
 * @param buffer the caller's, `length` bytes.
 * @param length at most this many bytes are read.
 * @param count receives the number read; may be null.
 * @return BRT_SUCCESS (0), or: BRT_ERROR_NOTHING_TO_READ (no read command
 * came right before), BRT_ERROR_INVALID_PARAM (null `buffer` or `length` 0).
 * @failures
 * @see brantor(3), BRT_ATFUserCommand(3)
 */
BRT_API int32_t BRT_CALL BRT_Read(BRT_HANDLE handle, void *buffer, uint32_t length, uint32_t *count);

/* The names of the result codes below are inline in every caller, so that a
 * program needs no board library for them; a board library exports them as
 * well (brantor.def). Its own definitions of the exported functions are made
 * with BRANTOR_EXPORTS_NAMES defined: the declarations are then the exported
 * ones, and the inline forms are named BRT_ErrorNameInline and
 * BRT_StrErrorInline. */
#if defined(BRANTOR_EXPORTS_NAMES)
BRT_API const char *BRT_CALL BRT_ErrorName(int32_t code);
BRT_API const char *BRT_CALL BRT_StrError(int32_t code);
#define BRT_NAME_FORM(name) name##Inline
#else
#define BRT_NAME_FORM(name) name
#endif

/**
 * BRT_ErrorName - name the board library's result codes
 *
 * Gives the symbolic name of a result code (such as "BRT_ERROR_TIMEOUT"). A
 * code it does not know (Quasel's own among them: ATF_LCDErrorName(3) names
 * those) gives "BRT_ERROR_OTHER".
 *
 * @param code a result code.
 * @return A string in static storage, never null.
 * @see brantor(3), BRT_StrError(3), ATF_LCDErrorName(3)
 */
BRT_INLINE const char *BRT_CALL BRT_NAME_FORM(BRT_ErrorName)(int32_t code)
{
	switch (code) {
	case BRT_SUCCESS: return "BRT_SUCCESS";
	case BRT_ERROR_IO: return "BRT_ERROR_IO";
	case BRT_ERROR_INVALID_PARAM: return "BRT_ERROR_INVALID_PARAM";
	case BRT_ERROR_ACCESS: return "BRT_ERROR_ACCESS";
	case BRT_ERROR_NO_DEVICE: return "BRT_ERROR_NO_DEVICE";
	case BRT_ERROR_NOT_FOUND: return "BRT_ERROR_NOT_FOUND";
	case BRT_ERROR_BUSY: return "BRT_ERROR_BUSY";
	case BRT_ERROR_TIMEOUT: return "BRT_ERROR_TIMEOUT";
	case BRT_ERROR_OVERFLOW: return "BRT_ERROR_OVERFLOW";
	case BRT_ERROR_PIPE: return "BRT_ERROR_PIPE";
	case BRT_ERROR_INTERRUPTED: return "BRT_ERROR_INTERRUPTED";
	case BRT_ERROR_NO_MEM: return "BRT_ERROR_NO_MEM";
	case BRT_ERROR_NOT_SUPPORTED: return "BRT_ERROR_NOT_SUPPORTED";
	case BRT_ERROR_DEAD: return "BRT_ERROR_DEAD";
	case BRT_ERROR_NO_MODULE: return "BRT_ERROR_NO_MODULE";
	case BRT_ERROR_MODULE_REFUSED: return "BRT_ERROR_MODULE_REFUSED";
	case BRT_ERROR_NOTHING_TO_READ: return "BRT_ERROR_NOTHING_TO_READ";
	case BRT_ERROR_UNKNOWN_COMMAND: return "BRT_ERROR_UNKNOWN_COMMAND";
	case BRT_ERROR_NO_DISPLAY: return "BRT_ERROR_NO_DISPLAY";
	case BRT_ERROR_FILE_EMPTY: return "BRT_ERROR_FILE_EMPTY";
	case BRT_ERROR_FILE_TOO_BIG: return "BRT_ERROR_FILE_TOO_BIG";
	case BRT_ERROR_FILE_IS_DIR: return "BRT_ERROR_FILE_IS_DIR";
	case BRT_ERROR_FILE_UNREADABLE: return "BRT_ERROR_FILE_UNREADABLE";
	default: return "BRT_ERROR_OTHER";
	}
}

/**
 * BRT_StrError - describe the board library's result codes
 *
 * Gives one sentence for people describing a result code. A code it does not
 * know (Quasel's own among them: ATF_LCDStrError(3) describes those) gives
 * the sentence of BRT_ERROR_OTHER.
 *
 * @param code a result code.
 * @return A string in static storage, never null.
 * @see brantor(3), BRT_ErrorName(3), ATF_LCDStrError(3)
 */
BRT_INLINE const char *BRT_CALL BRT_NAME_FORM(BRT_StrError)(int32_t code)
{
	switch (code) {
	case BRT_SUCCESS: return "Success.";
	case BRT_ERROR_IO: return "Input/output error on the transfer to the board.";
	case BRT_ERROR_INVALID_PARAM: return "An argument is out of range or null.";
	case BRT_ERROR_ACCESS: return "Access to the board was denied.";
	case BRT_ERROR_NO_DEVICE: return "The board is gone (unplugged or its process ended).";
	case BRT_ERROR_NOT_FOUND: return "No such board or handle.";
	case BRT_ERROR_BUSY: return "The board is held by another program.";
	case BRT_ERROR_TIMEOUT: return "The transfer timed out.";
	case BRT_ERROR_OVERFLOW: return "The board sent more data than was asked for.";
	case BRT_ERROR_PIPE: return "The board stalled the request.";
	case BRT_ERROR_INTERRUPTED: return "The call was interrupted.";
	case BRT_ERROR_NO_MEM: return "Out of memory.";
	case BRT_ERROR_NOT_SUPPORTED: return "The operation is not supported.";
	case BRT_ERROR_DEAD: return "The handle died after an earlier timeout or lost link; close it.";
	case BRT_ERROR_NO_MODULE: return "No module is running on the board.";
	case BRT_ERROR_MODULE_REFUSED: return "The board refused the module file as corrupt, truncated or foreign.";
	case BRT_ERROR_NOTHING_TO_READ: return "There is no byte to read: no read command came before.";
	case BRT_ERROR_UNKNOWN_COMMAND: return "The module does not know this user command.";
	case BRT_ERROR_NO_DISPLAY: return "No display answered on the selected port.";
	case BRT_ERROR_FILE_EMPTY: return "The module file is empty.";
	case BRT_ERROR_FILE_TOO_BIG: return "The module file is larger than a board takes (64 KiB).";
	case BRT_ERROR_FILE_IS_DIR: return "The module path names a directory.";
	case BRT_ERROR_FILE_UNREADABLE: return "The module file cannot be opened or read.";
	default: return "Some other failure.";
	}
}

#undef BRT_NAME_FORM

#ifdef __cplusplus
}
#endif

#endif /* BRANTOR_H */
