// Placeholder board library: no board is ever plugged in.
#include "brantor.h"

extern "C" {
// The handle is 0 whatever the board number, and the calls below answer without looking at theirs.
BRT_HANDLE BRT_Open(uint32_t) { return 0; }
int32_t BRT_Initialize(BRT_HANDLE) { return BRT_ERROR_NOT_FOUND; }
int32_t BRT_Close(BRT_HANDLE) { return BRT_ERROR_NOT_FOUND; }
int32_t BRT_ATFDownload(BRT_HANDLE, const char *, uint32_t) { return BRT_ERROR_NOT_FOUND; }
int32_t BRT_ATFSetCommand(BRT_HANDLE, uint32_t) { return BRT_ERROR_NOT_FOUND; }
int32_t BRT_ATFUserCommand(BRT_HANDLE, uint32_t, uint32_t, uint32_t, const void *, uint32_t) { return BRT_ERROR_NOT_FOUND; }
// Neither the buffer nor the count is written.
int32_t BRT_Read(BRT_HANDLE, void *, uint32_t, uint32_t *) { return BRT_ERROR_NOT_FOUND; }
// The same text for every code, BRT_SUCCESS included; a literal, not to be freed.
const char *BRT_ErrorName(int32_t) { return "BRT_ERROR_OTHER"; }
const char *BRT_StrError(int32_t) { return "Unknown error."; }
}
