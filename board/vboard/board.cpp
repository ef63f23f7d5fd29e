/*
 * Carries out host requests on a virtual board and, when a trace is set, reports each as a line of
 * text. Handle passes the operation to slot_, then describes it with its result. Serial writes go
 * straight to display_ instead, without slot_, and are traced in their own form. A user command
 * also gives the instant it is due to end, for the reply to carry.
 */
#include "board.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "brantor.h"
#include "module/module_format.h"

static_assert(atf::kMaxModuleFileSize == wire::kMaxModuleFileSize, "a board takes the module files hosts send");

namespace vboard {
namespace {

std::string Hex(uint32_t value)
{
	// Room for the longest text, 0xFFFFFFFF and its terminator; small values are padded to two
	// digits, so 5 gives 0x05.
	char text[16];
	std::snprintf(text, sizeof text, "0x%02X", value);
	return text;
}

const char *UserCodeName(uint32_t code)
{
	switch (code) {
	case 1: return "set-port";
	case 2: return "read-status";
	case 3: return "read-data";
	case 4: return "write-instruction";
	case 5: return "write-data";
	case 6: return "init";
	case 7: return "puts";
	default: return "unknown";
	}
}

std::string Printable(const std::vector<uint8_t> &data)
{
	std::string text;
	for (const uint8_t byte : data)
		text += (byte >= 0x20 && byte < 0x7F) ? static_cast<char>(byte) : '.';
	return text;
}

} // namespace

Board::Board(uint32_t number, hd44780::Geometry geometry, atf::BusClock &clock)
    : number_(number), clock_(clock), display_(geometry, clock.Now())
{
}

wire::Reply Board::Handle(const wire::Request &request)
{
	wire::Reply reply;
	Handle(request, reply);
	return reply;
}

// A caller may reuse one reply: the last request's data and due instant are cleared first, since
// only Read fills the one and only UserCommand the other.
void Board::Handle(const wire::Request &request, wire::Reply &reply)
{
	reply.data.clear();
	reply.timing.dueAt = 0;
	switch (request.op) {
	case wire::Op::Initialize: reply.result = slot_.Initialize(); break;
	case wire::Op::Download: reply.result = slot_.Download(request.data); break;
	case wire::Op::SetCommand: reply.result = slot_.SetCommand(request.a); break;
	case wire::Op::UserCommand: reply.result = UserCommand(request, reply.timing.dueAt); break;
	case wire::Op::Read: reply.result = slot_.Read(request.a, reply.data); break;
	default: reply.result = BRT_ERROR_NOT_SUPPORTED; break;
	}
	// Traced after the operation, because Describe shows the refusal text and the byte read.
	if (trace_)
		trace_(Describe(request, reply) + " -> " + BRT_ErrorName(reply.result));
}

bool Board::WriteController(hd44780::Register rs, uint8_t byte, hd44780::Instant at, bool nibbleOnly)
{
	const bool taken = display_.Write(rs, byte, at);
	// The display gets the whole byte either way; a nibble write is traced by its high half, so
	// 0x30 shows as nibble 0x03.
	if (trace_)
		TraceSerialWrite(rs, nibbleOnly ? byte >> 4 : byte, nibbleOnly, taken);
	return taken;
}

// Sends a byte as two writes, each with its half in the high bits: 0x41 goes as 0x40, then 0x10.
// If the first is not taken, the second is not made. The trace shows the whole byte once.
bool Board::WriteControllerNibbles(hd44780::Register rs, uint8_t byte, hd44780::Instant at)
{
	const bool taken =
	    display_.Write(rs, static_cast<uint8_t>(byte & 0xF0), at) && display_.Write(rs, static_cast<uint8_t>(byte << 4), at);
	if (trace_)
		TraceSerialWrite(rs, byte, false, taken);
	return taken;
}

// Calls trace_ without testing it, so callers must check that it is set.
void Board::TraceSerialWrite(hd44780::Register rs, uint8_t value, bool nibble, bool taken) const
{
	const bool data = rs == hd44780::Register::Data;
	std::string what =
	    std::string("serial ") + (data ? "write-data " : "write-instruction ") + (nibble ? "nibble " : "") + Hex(value);
	if (data && !nibble && value >= 0x20 && value < 0x7F)
		what += std::string(" \"") + static_cast<char>(value) + "\"";
	trace_(what + (taken ? "" : " (controller busy: ignored)"));
}

std::string Board::Describe(const wire::Request &request, const wire::Reply &reply) const
{
	switch (request.op) {
	case wire::Op::Initialize: return "initialize";
	case wire::Op::Download:
		return "download " + std::to_string(request.data.size()) + " bytes" +
		       (slot_.LastRefusal().empty() ? "" : " (" + slot_.LastRefusal() + ")");
	case wire::Op::SetCommand: return "set-command " + std::to_string(request.a);
	case wire::Op::UserCommand: {
		std::string what = "user " + std::to_string(request.a) + " " + UserCodeName(request.a) + " " + Hex(request.b);
		if (!request.data.empty())
			what += " \"" + Printable(request.data) + "\"";
		return what;
	}
	case wire::Op::Read: return "read" + (reply.data.empty() ? std::string() : " " + Hex(reply.data[0]));
	default: return "request " + std::to_string(static_cast<int>(request.op));
	}
}

// The hand-over instant is the host's stamp on the shared steady clock;
// the reply's due instant is 0 when the command is over already.
int32_t Board::UserCommand(const wire::Request &request, uint64_t &dueAt)
{
	std::optional<hd44780::Instant> handedOver;
	// A stamp of 0 leaves handedOver empty. One above INT64_MAX is capped, as the signed
	// conversion would make it negative.
	if (request.timing.sentAt != 0)
		handedOver = hd44780::Instant(static_cast<int64_t>(std::min<uint64_t>(request.timing.sentAt, INT64_MAX)));
	const int32_t result = slot_.UserCommand(request.a, request.b, request.c, request.data, handedOver);
	// With no module, dueAt keeps the 0 that Handle put there.
	if (const atf::ModuleRuntime *module = slot_.Module()) {
		const hd44780::Instant end = module->CommandEnd();
		dueAt = end > clock_.Now() ? static_cast<uint64_t>(end.count()) : 0;
	}
	return result;
}

} // namespace vboard
