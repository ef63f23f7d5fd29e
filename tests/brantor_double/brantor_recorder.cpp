// The board library's operations, answered by the recorder.
#define BRANTOR_EXPORTS_NAMES
#include "brantor.h"
#include "recorder.h"

using brantor_double::Call;
using brantor_double::Op;
using brantor_double::Recorder;

#if defined(_WIN32)
#define DOUBLE_API extern "C" // exported with all else the DLL defines
#else
// Default visibility keeps the symbol exported under -fvisibility=hidden, so libraries the program
// loads can bind to it.
#define DOUBLE_API extern "C" __attribute__((visibility("default")))
#endif

namespace {

// Fields not set here keep their defaults, so a call without a block is recorded with dataNull
// true and length 0.
Call MakeCall(Op op, uint32_t handle)
{
	Call call;
	call.op = op;
	call.handle = handle;
	return call;
}

int32_t Record(Call call) { return Recorder::Instance().Record(std::move(call)); }

} // namespace

DOUBLE_API BRT_HANDLE BRT_CALL BRT_Open(uint32_t board)
{
	Recorder &recorder = Recorder::Instance();
	// The result scripted for Open is dropped, since the caller gets a handle; a test makes
	// opening fail with SetOpenHandle(0).
	recorder.Record(MakeCall(Op::Open, board));
	return recorder.OpenHandle();
}

DOUBLE_API int32_t BRT_CALL BRT_Initialize(BRT_HANDLE handle) { return Record(MakeCall(Op::Initialize, handle)); }

DOUBLE_API int32_t BRT_CALL BRT_Close(BRT_HANDLE handle) { return Record(MakeCall(Op::Close, handle)); }

DOUBLE_API int32_t BRT_CALL BRT_ATFDownload(BRT_HANDLE handle, const char *path, uint32_t flags)
{
	Call call = MakeCall(Op::ATFDownload, handle);
	call.code = flags;
	// A std::string must not be built from null, so a null path is recorded as an empty one.
	call.path = path ? path : "";
	return Record(std::move(call));
}

DOUBLE_API int32_t BRT_CALL BRT_ATFSetCommand(BRT_HANDLE handle, uint32_t command)
{
	Call call = MakeCall(Op::ATFSetCommand, handle);
	call.code = command;
	return Record(std::move(call));
}

DOUBLE_API int32_t BRT_CALL BRT_ATFUserCommand(BRT_HANDLE handle, uint32_t code, uint32_t param1, uint32_t param2,
                                               const void *data, uint32_t length)
{
	Call call = MakeCall(Op::ATFUserCommand, handle);
	call.code = code;
	call.param1 = param1;
	call.param2 = param2;
	call.length = length;
	call.dataNull = data == nullptr;
	// The length is recorded even for a null block: null with length 3 gives length 3, dataNull
	// true and empty data.
	if (data != nullptr) {
		const auto *bytes = static_cast<const uint8_t *>(data);
		call.data.assign(bytes, bytes + length);
	}
	return Record(std::move(call));
}

DOUBLE_API int32_t BRT_CALL BRT_Read(BRT_HANDLE handle, void *buffer, uint32_t length, uint32_t *count)
{
	Recorder &recorder = Recorder::Instance();
	Call call = MakeCall(Op::Read, handle);
	call.length = length;
	call.dataNull = buffer == nullptr;
	const int32_t result = recorder.Record(std::move(call));
	uint8_t byte = 0;
	// NextReadByte comes last so that a failed, null or zero-length read uses up no queued byte.
	// At most one byte is delivered, even for length 8.
	if (result == BRT_SUCCESS && buffer != nullptr && length > 0 && recorder.NextReadByte(byte))
		*static_cast<uint8_t *>(buffer) = byte;
	// The count is the scripted one, set on failure too and independent of whether a byte was
	// delivered.
	if (count != nullptr)
		*count = recorder.ReportedCount();
	return result;
}

DOUBLE_API const char *BRT_CALL BRT_ErrorName(int32_t) { return "BRT_ERROR_OTHER"; }
DOUBLE_API const char *BRT_CALL BRT_StrError(int32_t) { return "Recorded board library."; }
