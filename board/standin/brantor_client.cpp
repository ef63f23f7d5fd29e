// The board library stand-in: each operation is one request and one reply,
// carried out by the open board of its handle (board_factory.h).
#include "brantor.h"

#include <algorithm>
#include <cstring>

#include "board_factory.h"
#include "call_log.h"
#include "handle_table.h"
#include "link/bounded_file.h"

namespace {

using brantor::HandleTable;
using brantor::LogCall;
using std::to_string;

// The switch has no default, so a value outside the enumerators falls through to BRT_ERROR_OTHER.
int32_t CodeFor(board_os::ReadResult result)
{
	switch (result) {
	case board_os::ReadResult::Ok: return BRT_SUCCESS;
	case board_os::ReadResult::Unreadable: return BRT_ERROR_FILE_UNREADABLE;
	case board_os::ReadResult::IsDirectory: return BRT_ERROR_FILE_IS_DIR;
	case board_os::ReadResult::Empty: return BRT_ERROR_FILE_EMPTY;
	case board_os::ReadResult::TooBig: return BRT_ERROR_FILE_TOO_BIG;
	}
	return BRT_ERROR_OTHER;
}

// One transfer on `handle`; the board's result when the transfer worked.
// `reply` views the link's buffer until the handle's next transfer.
int32_t Call(BRT_HANDLE handle, const wire::RequestHeader &request, std::span<const uint8_t> data, wire::ReplyView &reply)
{
	const auto board = HandleTable::Instance().Find(handle);
	if (!board)
		return BRT_ERROR_NOT_FOUND;
	const int32_t transfer = board->Transact(request, data, reply);
	// A failed transfer wins over reply.result, which means something only once a reply has been
	// decoded.
	return transfer != BRT_SUCCESS ? transfer : reply.result;
}

// For operations whose reply carries nothing but a result: the view is local, so any reply data is
// dropped here.
int32_t Call(BRT_HANDLE handle, const wire::RequestHeader &request, std::span<const uint8_t> data = {})
{
	wire::ReplyView reply;
	return Call(handle, request, data, reply);
}

// A handle of 0 means that no board was opened; the C interface gets no further reason.
BRT_HANDLE Open(uint32_t board)
{
	auto opened = brantor::OpenBoardNumber(board);
	if (!opened)
		return 0;
	return HandleTable::Instance().Add(std::move(opened));
}

// Takes the handle out of the table before the board is told, so the handle is gone even when the
// Close transfer fails, and a second close gets BRT_ERROR_NOT_FOUND. This is why it talks to the
// board directly: Call would no longer find the handle.
int32_t Close(BRT_HANDLE handle)
{
	const auto board = HandleTable::Instance().Remove(handle);
	if (!board)
		return BRT_ERROR_NOT_FOUND;
	wire::ReplyView reply;
	const int32_t transfer = board->Transact({wire::Op::Close, 0, 0, 0}, {}, reply);
	return transfer != BRT_SUCCESS ? transfer : reply.result;
}

int32_t Download(BRT_HANDLE handle, const char *path, uint32_t flags)
{
	// Looked up first so that an unknown handle is reported before a bad path and costs no file
	// read. Call looks it up again, since the handle may be closed while the file is being read.
	if (!HandleTable::Instance().Find(handle))
		return BRT_ERROR_NOT_FOUND;
	if (path == nullptr || flags != 0)
		return BRT_ERROR_INVALID_PARAM;
	std::vector<uint8_t> file;
	// The size limit applies while reading, so a file that is too big, empty or unreadable ends
	// here with its own code and nothing is sent to the board.
	if (const int32_t read = CodeFor(board_os::ReadBoundedFile(path, wire::kMaxModuleFileSize, file)); read != BRT_SUCCESS)
		return read;
	return Call(handle, {wire::Op::Download, 0, 0, 0}, file);
}

int32_t UserCommand(BRT_HANDLE handle, uint32_t code, uint32_t param1, uint32_t param2, const void *data, uint32_t length)
{
	// Null data is accepted with length 0, for a command without a block.
	if (data == nullptr && length != 0)
		return BRT_ERROR_INVALID_PARAM;
	// A block has the same upper limit as a module file, checked before anything is sent.
	if (length > wire::kMaxModuleFileSize)
		return BRT_ERROR_INVALID_PARAM;
	const std::span<const uint8_t> block(static_cast<const uint8_t *>(data), data ? length : 0);
	return Call(handle, {wire::Op::UserCommand, code, param1, param2}, block);
}

int32_t Read(BRT_HANDLE handle, void *buffer, uint32_t length, uint32_t *count)
{
	// Checked before the handle, so a null buffer or zero length gives BRT_ERROR_INVALID_PARAM
	// even on an unknown handle.
	if (buffer == nullptr || length == 0)
		return BRT_ERROR_INVALID_PARAM;
	wire::ReplyView reply;
	const int32_t result = Call(handle, {wire::Op::Read, length, 0, 0}, {}, reply);
	// On an error neither the buffer nor the count is written, so the caller must not read them.
	if (result != BRT_SUCCESS)
		return result;
	// The buffer holds only `length` bytes: with 16 asked for and 20 in the reply, nothing is
	// copied and the call fails.
	if (reply.data.size() > length)
		return BRT_ERROR_OVERFLOW;
	if (!reply.data.empty()) // a reply without data has no buffer to copy from
		std::memcpy(buffer, reply.data.data(), reply.data.size());
	// The count is optional, but only it tells a short read: with 64 asked for and 10 received it
	// becomes 10, and the rest of the buffer keeps its old contents.
	if (count != nullptr)
		*count = static_cast<uint32_t>(reply.data.size());
	return BRT_SUCCESS;
}

std::string HandleText(BRT_HANDLE handle) { return "handle=" + to_string(handle); }

} // namespace

// Each operation as the log shows it (call_log.h); the work is above.
extern "C" {

BRT_API BRT_HANDLE BRT_CALL BRT_Open(uint32_t board)
{
	// LogCall gets two callables, one giving the arguments as text and one doing the work, whose
	// result is returned to the caller.
	return LogCall(
	    "BRT_Open", [&] { return "board=" + to_string(board); }, [&] { return Open(board); });
}

BRT_API int32_t BRT_CALL BRT_Initialize(BRT_HANDLE handle)
{
	return LogCall(
	    "BRT_Initialize", [&] { return HandleText(handle); },
	    [&] {
		    return Call(handle, {wire::Op::Initialize, 0, 0, 0});
	    });
}

BRT_API int32_t BRT_CALL BRT_Close(BRT_HANDLE handle)
{
	return LogCall(
	    "BRT_Close", [&] { return HandleText(handle); }, [&] { return Close(handle); });
}

BRT_API int32_t BRT_CALL BRT_ATFDownload(BRT_HANDLE handle, const char *path, uint32_t flags)
{
	return LogCall(
	    "BRT_ATFDownload", [&] { return HandleText(handle) + ", path=" + brantor::Quoted(path) + ", flags=" + to_string(flags); },
	    [&] { return Download(handle, path, flags); });
}

BRT_API int32_t BRT_CALL BRT_ATFSetCommand(BRT_HANDLE handle, uint32_t command)
{
	return LogCall(
	    "BRT_ATFSetCommand", [&] { return HandleText(handle) + ", command=" + to_string(command); },
	    [&] {
		    // The command goes to the board unchecked, in the request's first parameter; the
		    // board's own result tells whether it was accepted.
		    return Call(handle, {wire::Op::SetCommand, command, 0, 0});
	    });
}

BRT_API int32_t BRT_CALL BRT_ATFUserCommand(BRT_HANDLE handle, uint32_t code, uint32_t param1, uint32_t param2, const void *data,
                                            uint32_t length)
{
	return LogCall(
	    "BRT_ATFUserCommand",
	    [&] {
		    return HandleText(handle) + ", code=" + to_string(code) + ", param1=" + to_string(param1) +
		           ", param2=" + to_string(param2) + ", length=" + to_string(length) + ", data=[" +
		           brantor::HexBytes(data, length) + "]";
	    },
	    [&] { return UserCommand(handle, code, param1, param2, data, length); });
}

BRT_API int32_t BRT_CALL BRT_Read(BRT_HANDLE handle, void *buffer, uint32_t length, uint32_t *count)
{
	// The text is made from the inputs alone, so the bytes read and their count do not appear in
	// it.
	return LogCall(
	    "BRT_Read", [&] { return HandleText(handle) + ", length=" + to_string(length); },
	    [&] { return Read(handle, buffer, length, count); });
}

} // extern "C"
