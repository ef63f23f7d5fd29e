/*
 * Keeps a log of board-library calls and decides what each one returns. A BRT_* definition hands
 * its Call to Record, which shows it to the observer, appends it to the log and then looks up a
 * result: queued ones first, then the fixed one, then 0. All of this state sits in one
 * process-wide Recorder, so scripts and calls carry over from test to test until Reset is called.
 */
#include "recorder.h"

#include <iomanip>

namespace brantor_double {

const char *OpName(Op op)
{
	switch (op) {
	case Op::Open: return "BRT_Open";
	case Op::Initialize: return "BRT_Initialize";
	case Op::Close: return "BRT_Close";
	case Op::ATFDownload: return "BRT_ATFDownload";
	case Op::ATFSetCommand: return "BRT_ATFSetCommand";
	case Op::ATFUserCommand: return "BRT_ATFUserCommand";
	case Op::Read: return "BRT_Read";
	}
	// Without a default case a compiler can warn when a new Op lacks a name; only a value outside
	// the enumeration gets here.
	return "?";
}

std::ostream &operator<<(std::ostream &os, const Call &call)
{
	// std::hex stays in force on the stream, so decimal fields switch back explicitly and the last
	// line leaves the caller's stream decimal. Handle 0x0B0A0001 prints as 0xb0a0001.
	os << OpName(call.op) << "(handle=0x" << std::hex << call.handle;
	if (call.op == Op::ATFUserCommand)
		os << ", code=" << std::dec << call.code << ", p1=0x" << std::hex << call.param1 << ", p2=0x" << call.param2
		   << ", data=" << (call.dataNull ? "null" : "set") << ", length=" << std::dec << call.length;
	else if (call.op == Op::ATFSetCommand)
		os << ", command=" << std::dec << call.code;
	else if (call.op == Op::ATFDownload)
		os << ", path=\"" << call.path << "\", flags=" << std::dec << call.code;
	else if (call.op == Op::Read)
		os << ", length=" << std::dec << call.length;
	return os << std::dec << ")";
}

Recorder &Recorder::Instance()
{
	static Recorder recorder;
	return recorder;
}

void Recorder::Reset()
{
	calls_.clear();
	queued_.clear();
	results_.clear();
	readBytes_.clear();
	observer_ = nullptr;
	openHandle_ = kDefaultHandle;
	reportedCount_ = 1;
	recording_ = true;
}

void Recorder::SetResult(Op op, int32_t result) { results_[op] = result; }
void Recorder::QueueResult(Op op, int32_t result) { queued_[op].push_back(result); }
void Recorder::SetOpenHandle(uint32_t handle) { openHandle_ = handle; }
void Recorder::QueueReadByte(uint8_t byte) { readBytes_.push_back(byte); }
void Recorder::SetReportedCount(uint32_t count) { reportedCount_ = count; }
void Recorder::SetRecording(bool on) { recording_ = on; }
void Recorder::SetObserver(std::function<void(const Call &)> observer) { observer_ = std::move(observer); }

std::vector<Call> Recorder::CallsOf(Op op) const
{
	std::vector<Call> matching;
	for (const Call &call : calls_)
		if (call.op == op)
			matching.push_back(call);
	return matching;
}

std::vector<Op> Recorder::Ops() const
{
	std::vector<Op> ops;
	for (const Call &call : calls_)
		ops.push_back(call.op);
	return ops;
}

int32_t Recorder::Record(Call call)
{
	// Shortcut that skips the lookups when there is nothing to do. A queue that has run dry still
	// has its map entry, so the shortcut stays off until Reset.
	if (!recording_ && queued_.empty() && results_.empty() && !observer_)
		return 0;
	// Taken now because call may be moved from before the lookups need it.
	const Op op = call.op;
	// Runs before the call is logged and before its result is chosen, so Calls() does not yet hold
	// it and the observer can still script its result.
	if (observer_)
		observer_(call);
	if (recording_)
		calls_.push_back(std::move(call));
	auto queued = queued_.find(op);
	// With SetResult(Read, -1) and one QueueResult(Read, 0), the first read returns 0 and later
	// ones -1.
	if (queued != queued_.end() && !queued->second.empty()) {
		const int32_t result = queued->second.front();
		queued->second.pop_front();
		return result;
	}
	auto fixed = results_.find(op);
	return fixed == results_.end() ? 0 : fixed->second;
}

bool Recorder::NextReadByte(uint8_t &byte)
{
	if (readBytes_.empty())
		return false;
	byte = readBytes_.front();
	readBytes_.pop_front();
	return true;
}

} // namespace brantor_double
