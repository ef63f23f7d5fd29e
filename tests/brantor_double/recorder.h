// A recording stand-in for the board library, for tests.
//
// Linked into a test program (as an object library, with the program's
// symbols exported), its BRT_* definitions take the place of libBrantor's
// for the program and for every library it loads, Quasel included. Each call
// is recorded with its arguments and a copy of its data block; results are
// scripted per operation.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace brantor_double {

enum class Op { Open, Initialize, Close, ATFDownload, ATFSetCommand, ATFUserCommand, Read };

const char *OpName(Op op);

struct Call {
	Op op{};
	uint32_t handle = 0;       // for Open: the board number asked for
	uint32_t code = 0;         // set-command value, user-command code, download flags
	uint32_t param1 = 0;       // user command: first parameter
	uint32_t param2 = 0;       // user command: second parameter
	uint32_t length = 0;       // user command: block length; read: bytes asked for
	bool dataNull = true;      // user command: block pointer was null; read: buffer was null
	std::vector<uint8_t> data; // user command: copy of the block
	std::string path;          // download: the path
};

std::ostream &operator<<(std::ostream &os, const Call &call);

class Recorder {
public:
	static Recorder &Instance();

	// Forgets all calls and scripts; every operation succeeds again, and
	// BRT_Open hands out kDefaultHandle.
	void Reset();

	// Every later call of `op` returns `result` (after any queued results).
	void SetResult(Op op, int32_t result);
	// The next call of `op` returns `result`; queued results go first.
	void QueueResult(Op op, int32_t result);
	// What BRT_Open returns from now on (0: no board).
	void SetOpenHandle(uint32_t handle);
	// Bytes BRT_Read delivers, one per call, and the count it reports.
	void QueueReadByte(uint8_t byte);
	void SetReportedCount(uint32_t count);
	// With recording off, calls only return their results (for benchmarks).
	void SetRecording(bool on);
	// Called with each call as it is made, before it returns (e.g. to look at
	// the caller's state at that moment).
	void SetObserver(std::function<void(const Call &)> observer);

	const std::vector<Call> &Calls() const { return calls_; }
	std::vector<Call> CallsOf(Op op) const;
	std::vector<Op> Ops() const;

	static constexpr uint32_t kDefaultHandle = 0x0B0A0001;

	// Used by the BRT_* definitions.
	int32_t Record(Call call);
	uint32_t OpenHandle() const { return openHandle_; }
	bool NextReadByte(uint8_t &byte);
	uint32_t ReportedCount() const { return reportedCount_; }

private:
	Recorder() { Reset(); }

	std::vector<Call> calls_;
	std::map<Op, std::deque<int32_t>> queued_;
	std::map<Op, int32_t> results_;
	std::deque<uint8_t> readBytes_;
	std::function<void(const Call &)> observer_;
	uint32_t openHandle_ = kDefaultHandle;
	uint32_t reportedCount_ = 1;
	bool recording_ = true;
};

} // namespace brantor_double
