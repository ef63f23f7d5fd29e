// Names and sentences for the board library's result codes.
#include "brantor.h"

namespace {

struct CodeText {
	int32_t code;
	const char *name;
	const char *sentence;
};

constexpr CodeText kCodes[] = {
    {BRT_SUCCESS, "BRT_SUCCESS", "Success."},
    {BRT_ERROR_IO, "BRT_ERROR_IO", "Input/output error on the transfer to the board."},
    {BRT_ERROR_INVALID_PARAM, "BRT_ERROR_INVALID_PARAM", "An argument is out of range or null."},
    {BRT_ERROR_ACCESS, "BRT_ERROR_ACCESS", "Access to the board was denied."},
    {BRT_ERROR_NO_DEVICE, "BRT_ERROR_NO_DEVICE", "The board is gone (unplugged or its process ended)."},
    {BRT_ERROR_NOT_FOUND, "BRT_ERROR_NOT_FOUND", "No such board or handle."},
    {BRT_ERROR_BUSY, "BRT_ERROR_BUSY", "The board is held by another program."},
    {BRT_ERROR_TIMEOUT, "BRT_ERROR_TIMEOUT", "The transfer timed out."},
    {BRT_ERROR_OVERFLOW, "BRT_ERROR_OVERFLOW", "The board sent more data than was asked for."},
    {BRT_ERROR_PIPE, "BRT_ERROR_PIPE", "The board stalled the request."},
    {BRT_ERROR_INTERRUPTED, "BRT_ERROR_INTERRUPTED", "The call was interrupted."},
    {BRT_ERROR_NO_MEM, "BRT_ERROR_NO_MEM", "Out of memory."},
    {BRT_ERROR_NOT_SUPPORTED, "BRT_ERROR_NOT_SUPPORTED", "The operation is not supported."},
    {BRT_ERROR_DEAD, "BRT_ERROR_DEAD", "The handle died after an earlier timeout or lost link; close it."},
    {BRT_ERROR_NO_MODULE, "BRT_ERROR_NO_MODULE", "No module is running on the board."},
    {BRT_ERROR_MODULE_REFUSED, "BRT_ERROR_MODULE_REFUSED", "The board refused the module file as corrupt, truncated or foreign."},
    {BRT_ERROR_NOTHING_TO_READ, "BRT_ERROR_NOTHING_TO_READ", "There is no byte to read: no read command came before."},
    {BRT_ERROR_UNKNOWN_COMMAND, "BRT_ERROR_UNKNOWN_COMMAND", "The module does not know this user command."},
    {BRT_ERROR_NO_DISPLAY, "BRT_ERROR_NO_DISPLAY", "No display answered on the selected port."},
    {BRT_ERROR_FILE_EMPTY, "BRT_ERROR_FILE_EMPTY", "The module file is empty."},
    {BRT_ERROR_FILE_TOO_BIG, "BRT_ERROR_FILE_TOO_BIG", "The module file is larger than a board takes (64 KiB)."},
    {BRT_ERROR_FILE_IS_DIR, "BRT_ERROR_FILE_IS_DIR", "The module path names a directory."},
    {BRT_ERROR_FILE_UNREADABLE, "BRT_ERROR_FILE_UNREADABLE", "The module file cannot be opened or read."},
    {BRT_ERROR_OTHER, "BRT_ERROR_OTHER", "Some other failure."},
};

const CodeText &Lookup(int32_t code)
{
	for (const CodeText &entry : kCodes)
		if (entry.code == code)
			return entry;
	return kCodes[sizeof kCodes / sizeof kCodes[0] - 1];
}

} // namespace

extern "C" {

BRT_API const char *BRT_CALL BRT_ErrorName(int32_t code) { return Lookup(code).name; }

BRT_API const char *BRT_CALL BRT_StrError(int32_t code) { return Lookup(code).sentence; }

} // extern "C"
