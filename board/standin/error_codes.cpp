// The board library's exports of the result codes' names and sentences:
// the header's inline forms.
#define BRANTOR_EXPORTS_NAMES
#include "brantor.h"

extern "C" {

BRT_API const char *BRT_CALL BRT_ErrorName(int32_t code) { return BRT_ErrorNameInline(code); }

BRT_API const char *BRT_CALL BRT_StrError(int32_t code) { return BRT_StrErrorInline(code); }

} // extern "C"
