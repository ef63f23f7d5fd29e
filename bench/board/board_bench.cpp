// board_bench: what the board costs a host, side by side in one run.
//
// Round trips, against a bare socket ping-pong of the same frame sizes (a
// 28-byte request, a 20-byte reply) between two processes:
//   PingPong/poll        the host waits for the reply with poll, then receives
//   PingPong/wait        the host's receive itself waits (as libBrantor does)
//   UserCommand/set-port BRT_ATFUserCommand through libBrantor to a real
//                        vboard; the module only notes the port
//   UserCommand/read-status  the module polls BF and reads the controller
// Pinned, to one CPU and to two fixed CPUs (host on the least busy one this
// process may use when the run starts, the far end on the next least busy),
// a round trip's time is the code's;
// the targets stand on those rows. Unpinned, they run in turns with their
// baseline, one round trip each (Paired/...: set-port with 1, 4 and 16
// boards busy at once, one host thread each; read-status; the waiting
// receive against poll + receive), and also with every CPU kept busy by
// spinning threads: how long such a round trip takes depends on where the
// scheduler puts the far end and how long it has slept, which changes from
// one moment to the next, so those rows are shown for information.
//
// Paths bounded by the controller, against its own time (1.52 ms for home,
// 37 us per instruction, 41 us per character):
//   Tick                 Orbelin's clock tick: the line formatted as the
//                        dialog does it, ATF_LCDWriteReg(LCD_HOME), ATF_LCDPuts
//   SetAddressPuts/L     ATF_LCDWriteReg(set DDRAM address) + ATF_LCDPuts(L bytes)
//   WriteDataBackToBack  ATF_LCDWriteData in a row
//   .../one-cpu          the last two with host and vboard on one CPU
//
// peer_cpu_us and peer_switches: the far end's (vboard's, the echo's) CPU
// time and context switches per iteration.
//   Wait/precise/N       vboard's wait of N us (sleep, then spin the rest)
//   Wait/sleep/N         a plain sleep until the same deadline
//   Paced/...            the bare ping-pong with the far end answering each
//                        of these paths' requests when the controller
//                        would, waiting as vboard does: what the path costs
//                        on this machine with no board library, vboard or
//                        model in it
//
// Once a second (after the benchmarks): Orbelin's clock tick made once a
// second, against a host that makes the tick's two round trips to the bare
// echo and plainly sleeps after each until the controller would be done;
// the calling thread's CPU time per tick side by side, and each tick's
// length against the controller's.
//
// Each figure is the median of 11 repetitions, the repetitions of all
// benchmarks interleaved; the table at the end gives ratios and targets.
// (Not the fastest repetition: a round trip's cost depends mostly on
// whether the scheduler happened to keep both ends on one CPU for a
// while, and the fastest run of each side is the luckiest one.)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <string>
#include <sys/socket.h>
#include <time.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "brantor.h"
#include "clock_text.h"
#include "interleaved_flags.h"
#include "lcd_api.h"
#include "link/precise_wait.h"
#include "board_process.h"
#include "ratio_reporter.h"
#include "temp_dir.h"
#include "vboard/posix/signals.h"

namespace {

constexpr std::size_t kRequestFrame = 28; // length prefix + request header
constexpr std::size_t kReplyFrame = 20;   // length prefix + reply header
constexpr int kMaxBoards = 16;
const int kBoardCounts[] = {1, 4, 16};

// Where the two ends of a round trip run.
enum class Placement { Unpinned, OneCpu, TwoCpus, AllCpusBusy };

const char *PlacementName(Placement placement)
{
	switch (placement) {
	case Placement::Unpinned: return "unpinned";
	case Placement::OneCpu: return "one-cpu";
	case Placement::TwoCpus: return "two-cpus";
	case Placement::AllCpusBusy: return "all-cpus-busy";
	}
	return "";
}

// Each CPU's busy and total time so far (jiffies of /proc/stat), by number.
std::map<int, std::pair<long long, long long>> CpuTimes()
{
	std::map<int, std::pair<long long, long long>> times;
	std::ifstream stat("/proc/stat");
	std::string line;
	while (std::getline(stat, line)) {
		int cpu = -1;
		long long user = 0, nice = 0, system = 0, idle = 0, iowait = 0, irq = 0, softirq = 0, steal = 0;
		if (std::sscanf(line.c_str(), "cpu%d %lld %lld %lld %lld %lld %lld %lld %lld", &cpu, &user, &nice, &system, &idle,
		                &iowait, &irq, &softirq, &steal) == 9) {
			const long long busy = user + nice + system + irq + softirq + steal;
			times[cpu] = {busy, busy + idle + iowait};
		}
	}
	return times;
}

// The CPUs the two-CPU placement uses: of those this process may run on,
// the two least busy over half a second when first asked (on a shared
// machine CPUs 0 and 1 may be anyone's), the same for the whole run.
std::pair<int, int> TwoFixedCpus()
{
	static const std::pair<int, int> chosen = [] {
		cpu_set_t allowed;
		CPU_ZERO(&allowed);
		if (::sched_getaffinity(0, sizeof allowed, &allowed) != 0)
			return std::pair{-1, -1};
		const auto before = CpuTimes();
		std::this_thread::sleep_for(std::chrono::milliseconds(500));
		const auto after = CpuTimes();
		std::vector<std::pair<double, int>> load; // busy fraction, CPU
		for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
			if (!CPU_ISSET(cpu, &allowed))
				continue;
			const auto was = before.find(cpu), is = after.find(cpu);
			double busy = 1.0;
			if (was != before.end() && is != after.end() && is->second.second > was->second.second)
				busy = static_cast<double>(is->second.first - was->second.first) /
				       static_cast<double>(is->second.second - was->second.second);
			load.emplace_back(busy, cpu);
		}
		if (load.size() < 2)
			return std::pair{-1, -1};
		std::stable_sort(load.begin(), load.end());
		return std::pair{load[0].second, load[1].second};
	}();
	return chosen;
}

// Sets the placement up for one benchmark run and undoes it afterwards:
// this thread and `peer` on the CPU this thread is on, this thread and
// `peer` each on one of two fixed CPUs, or a spinning thread on every CPU.
class PlacementScope {
public:
	PlacementScope(Placement placement, pid_t peer) : peer_(peer)
	{
		if (placement == Placement::OneCpu)
			pinned_ = Pin(::sched_getcpu(), ::sched_getcpu());
		if (placement == Placement::TwoCpus) {
			const auto [host, far] = TwoFixedCpus();
			pinned_ = host >= 0 && Pin(host, far);
		}
		if (placement == Placement::AllCpusBusy)
			for (unsigned i = 0; i < std::thread::hardware_concurrency(); ++i)
				spinners_.emplace_back([this] {
					while (!stop_.load(std::memory_order_relaxed)) {
					}
				});
	}
	~PlacementScope()
	{
		stop_ = true;
		for (std::thread &spinner : spinners_)
			spinner.join();
		if (pinned_) {
			::sched_setaffinity(0, sizeof all_, &all_);
			::sched_setaffinity(peer_, sizeof all_, &all_);
		}
	}
	PlacementScope(const PlacementScope &) = delete;
	PlacementScope &operator=(const PlacementScope &) = delete;

	bool Failed(Placement placement) const
	{
		return (placement == Placement::OneCpu || placement == Placement::TwoCpus) && !pinned_;
	}

private:
	bool Pin(int host, int far)
	{
		cpu_set_t hostSet, farSet;
		CPU_ZERO(&hostSet);
		CPU_ZERO(&farSet);
		CPU_SET(host, &hostSet);
		CPU_SET(far, &farSet);
		return ::sched_getaffinity(0, sizeof all_, &all_) == 0 && ::sched_setaffinity(0, sizeof hostSet, &hostSet) == 0 &&
		       ::sched_setaffinity(peer_, sizeof farSet, &farSet) == 0;
	}

	pid_t peer_;
	cpu_set_t all_{};
	bool pinned_ = false;
	std::atomic<bool> stop_{false};
	std::vector<std::thread> spinners_;
};

bool ReadFull(int fd, char *buffer, std::size_t size)
{
	while (size > 0) {
		const ssize_t n = ::read(fd, buffer, size);
		if (n <= 0)
			return false;
		buffer += n;
		size -= static_cast<std::size_t>(n);
	}
	return true;
}

// The host's two ways to wait for a reply; each takes a whole small reply
// in one receive, as libBrantor's does.
bool ReceiveAfterPoll(int fd, char *buffer, std::size_t size)
{
	pollfd p{fd, POLLIN, 0};
	return ::poll(&p, 1, 1000) == 1 && ::recv(fd, buffer, size, MSG_DONTWAIT) == static_cast<ssize_t>(size);
}
bool ReceiveWaiting(int fd, char *buffer, std::size_t size) { return ::recv(fd, buffer, size, 0) == static_cast<ssize_t>(size); }

// What a process has used so far: CPU time and context switches.
struct ProcessUse {
	double cpuUs = 0;
	double switches = 0;
};

ProcessUse UseOf(pid_t pid)
{
	ProcessUse use;
	const std::string dir = "/proc/" + std::to_string(pid);
	if (std::FILE *schedstat = std::fopen((dir + "/schedstat").c_str(), "r")) {
		unsigned long long ns = 0;
		if (std::fscanf(schedstat, "%llu", &ns) == 1)
			use.cpuUs = static_cast<double>(ns) / 1e3;
		std::fclose(schedstat);
	}
	if (std::FILE *status = std::fopen((dir + "/status").c_str(), "r")) {
		char line[256];
		unsigned long long count = 0;
		while (std::fgets(line, sizeof line, status))
			if (std::sscanf(line, "voluntary_ctxt_switches: %llu", &count) == 1 ||
			    std::sscanf(line, "nonvoluntary_ctxt_switches: %llu", &count) == 1)
				use.switches += static_cast<double>(count);
		std::fclose(status);
	}
	return use;
}

// Counts what the far end `peer` (vboard, or the ping-pong's echo) used per
// iteration while it lives.
class PeerUse {
public:
	PeerUse(benchmark::State &state, pid_t peer) : state_(state), peer_(peer), before_(UseOf(peer)) {}
	~PeerUse()
	{
		const ProcessUse after = UseOf(peer_);
		const auto perIteration = [](double value) { return benchmark::Counter(value, benchmark::Counter::kAvgIterations); };
		state_.counters["peer_cpu_us"] = perIteration(after.cpuUs - before_.cpuUs);
		state_.counters["peer_switches"] = perIteration(after.switches - before_.switches);
	}
	PeerUse(const PeerUse &) = delete;
	PeerUse &operator=(const PeerUse &) = delete;

private:
	benchmark::State &state_;
	pid_t peer_;
	ProcessUse before_;
};

// A request as the controller would take it: its reply is due `untilReply`
// after the controller is free (the characters before the last), and it
// leaves the controller busy for `busyAfter` (the last access's time).
struct Pace {
	std::chrono::microseconds untilReply;
	std::chrono::microseconds busyAfter;
};

// The far end of the bare ping-pong: answers each request with a reply.
// With `paces`, it answers as a board whose requests take them in turn
// would, waiting for each reply's instant as the board does.
void Echo(int fd, const std::vector<Pace> &paces)
{
	char request[kRequestFrame];
	const char reply[kReplyFrame] = {16};
	auto free = std::chrono::steady_clock::now();
	for (std::size_t turn = 0; ReadFull(fd, request, sizeof request); ++turn) {
		if (!paces.empty()) {
			const Pace &pace = paces[turn % paces.size()];
			const auto due = std::max(free, std::chrono::steady_clock::now()) + pace.untilReply;
			board_os::WaitUntil(due);
			free = due + pace.busyAfter;
		}
		if (::send(fd, reply, sizeof reply, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof reply))
			return;
	}
}

// The bare ping-pong's two ends: this process, and an echo forked off.
class BarePair {
public:
	explicit BarePair(const std::vector<Pace> &paces = {})
	{
		int fds[2];
		if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
			return;
		const timeval limit{1, 0};
		::setsockopt(fds[0], SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
		echo_ = ::fork();
		if (echo_ == 0) {
			// Other threads' pairs came along too; holding their ends would
			// keep their echoes from seeing the end of the stream.
			const int keep = fds[1];
			for (int fd = 3; fd < 1024; ++fd)
				if (fd != keep)
					::close(fd);
			Echo(keep, paces);
			::_exit(0);
		}
		::close(fds[1]);
		if (echo_ > 0)
			fd_ = fds[0];
		else
			::close(fds[0]);
	}
	~BarePair()
	{
		if (fd_ >= 0)
			::close(fd_);
		if (echo_ > 0)
			::waitpid(echo_, nullptr, 0);
	}
	BarePair(const BarePair &) = delete;
	BarePair &operator=(const BarePair &) = delete;

	bool Valid() const { return fd_ >= 0; }
	pid_t EchoPid() const { return echo_; }
	// One request and its reply, the reply awaited by a waiting receive or
	// by poll and then a receive.
	bool RoundTrip(bool poll)
	{
		char request[kRequestFrame] = {24, 0, 0, 0, 6, 2};
		char reply[kReplyFrame];
		return ::send(fd_, request, sizeof request, MSG_NOSIGNAL) == static_cast<ssize_t>(sizeof request) &&
		       (poll ? ReceiveAfterPoll : ReceiveWaiting)(fd_, reply, sizeof reply);
	}

private:
	int fd_ = -1;
	pid_t echo_ = -1;
};

void PingPong(benchmark::State &state, bool poll, Placement placement, const std::vector<Pace> &paces = {})
{
	BarePair pair(paces);
	if (!pair.Valid()) {
		state.SkipWithError("no echo");
		return;
	}
	const PlacementScope scope(placement, pair.EchoPid());
	if (scope.Failed(placement))
		state.SkipWithError("cannot pin");
	const PeerUse use(state, pair.EchoPid());
	// One iteration makes as many round trips as the path it paces.
	const std::size_t roundTrips = std::max<std::size_t>(paces.size(), 1);
	for (auto _ : state) {
		bool ok = true;
		for (std::size_t i = 0; i < roundTrips && ok; ++i)
			ok = pair.RoundTrip(poll);
		if (!ok) {
			state.SkipWithError("ping-pong broke");
			break;
		}
	}
}

// Two kinds of round trip in turns, one of each per iteration, each timed
// by itself, so that both see the machine in the same state: its wake-ups
// can double a round trip's time from one moment to the next. Each side's
// time per round trip goes to the counters ours_us and baseline_us.
template <typename Ours, typename Baseline>
void Paired(benchmark::State &state, Ours ours, Baseline baseline)
{
	using Clock = std::chrono::steady_clock;
	Clock::duration oursTime{}, baselineTime{};
	for (auto _ : state) {
		const auto start = Clock::now();
		const bool oursOk = ours();
		const auto middle = Clock::now();
		const bool baselineOk = baseline();
		baselineTime += Clock::now() - middle;
		oursTime += middle - start;
		if (!oursOk || !baselineOk) {
			state.SkipWithError("round trip failed");
			return;
		}
	}
	const auto perIteration = [](Clock::duration total) {
		return benchmark::Counter(std::chrono::duration<double, std::micro>(total).count(), benchmark::Counter::kAvgIterations);
	};
	state.counters["ours_us"] = perIteration(oursTime);
	state.counters["baseline_us"] = perIteration(baselineTime);
}

// vboards 0..15 for the whole run, each with the module attached and the
// display initialised and on.
class Boards {
public:
	Boards()
	{
		for (uint32_t number = 0; number < kMaxBoards; ++number)
			processes_.push_back(std::make_unique<board_testing::BoardProcess>(VBOARD_EXE, dir_.Path(), number));
		if (::chdir(VBOARD_BIN_DIR) != 0)
			return;
		for (uint32_t number = 0; number < kMaxBoards; ++number)
			handles_.push_back(processes_[number]->Ready() ? Connect(number) : 0);
	}
	~Boards()
	{
		for (const BRT_HANDLE handle : handles_)
			if (handle)
				BRT_Close(handle);
	}
	Boards(const Boards &) = delete;
	Boards &operator=(const Boards &) = delete;

	BRT_HANDLE Handle(int index) const { return index < static_cast<int>(handles_.size()) ? handles_[index] : 0; }
	pid_t Pid(int index) const { return processes_[static_cast<std::size_t>(index)]->Pid(); }

private:
	static BRT_HANDLE Connect(uint32_t number)
	{
		const BRT_HANDLE handle = BRT_Open(number);
		if (handle == 0 || BRT_Initialize(handle) != 0 || ATF_LCDAttach(handle) != 0 || ATF_LCDInit(handle) != 0 ||
		    ATF_LCDWriteReg(handle, LCD_CLEAR) != 0 || ATF_LCDWriteReg(handle, LCD_DISPLAY_ON) != 0)
			return 0;
		return handle;
	}

	board_testing::TempDir dir_;
	std::vector<std::unique_ptr<board_testing::BoardProcess>> processes_;
	std::vector<BRT_HANDLE> handles_;
};

Boards &SharedBoards()
{
	static Boards boards;
	return boards;
}

// The board of this benchmark thread.
BRT_HANDLE ThreadBoard(benchmark::State &state)
{
	const BRT_HANDLE handle = SharedBoards().Handle(state.thread_index());
	if (handle == 0)
		state.SkipWithError("no board");
	return handle;
}

void UserCommand(benchmark::State &state, uint32_t code, Placement placement)
{
	const BRT_HANDLE h = ThreadBoard(state);
	if (h == 0)
		return;
	const PlacementScope scope(placement, SharedBoards().Pid(state.thread_index()));
	if (scope.Failed(placement)) {
		state.SkipWithError("cannot pin");
		return;
	}
	const PeerUse use(state, SharedBoards().Pid(state.thread_index()));
	for (auto _ : state) {
		if (BRT_ATFUserCommand(h, code, 0, 0, nullptr, 0) != BRT_SUCCESS) {
			state.SkipWithError("user command failed");
			break;
		}
	}
}

// The user command `code` against the bare ping-pong, in turns.
void UserCommandPaired(benchmark::State &state, uint32_t code)
{
	const BRT_HANDLE h = ThreadBoard(state);
	BarePair pair;
	if (h == 0 || !pair.Valid()) {
		state.SkipWithError("no board or no echo");
		return;
	}
	Paired(
	    state, [h, code] { return BRT_ATFUserCommand(h, code, 0, 0, nullptr, 0) == BRT_SUCCESS; },
	    [&pair] { return pair.RoundTrip(false); });
}

// The waiting receive against poll and then a receive, in turns.
void ReceivePaired(benchmark::State &state)
{
	BarePair waiting, polling;
	if (!waiting.Valid() || !polling.Valid()) {
		state.SkipWithError("no echo");
		return;
	}
	Paired(
	    state, [&waiting] { return waiting.RoundTrip(false); }, [&polling] { return polling.RoundTrip(true); });
}

void Tick(benchmark::State &state)
{
	const BRT_HANDLE h = ThreadBoard(state);
	const PeerUse use(state, SharedBoards().Pid(state.thread_index()));
	for (auto _ : state) {
		char line[kClockBufferSize];
		if (h == 0 || !FormatClockText(std::time(nullptr), line) || ATF_LCDWriteReg(h, LCD_HOME) != 0 ||
		    ATF_LCDPuts(h, line) != 0) {
			state.SkipWithError("clock tick failed");
			break;
		}
	}
}

void SetAddressPuts(benchmark::State &state, std::size_t length, Placement placement = Placement::Unpinned)
{
	const BRT_HANDLE h = ThreadBoard(state);
	const std::string text(length, 'P');
	const PlacementScope scope(placement, SharedBoards().Pid(state.thread_index()));
	for (auto _ : state) {
		if (h == 0 || ATF_LCDWriteReg(h, LCD_LINE2) != 0 || ATF_LCDPuts(h, text.c_str()) != 0) {
			state.SkipWithError("puts failed");
			break;
		}
	}
}

void WriteDataBackToBack(benchmark::State &state, Placement placement = Placement::Unpinned)
{
	const BRT_HANDLE h = ThreadBoard(state);
	if (h == 0 || ATF_LCDWriteReg(h, LCD_HOME) != 0)
		return;
	const PlacementScope scope(placement, SharedBoards().Pid(state.thread_index()));
	for (auto _ : state)
		if (ATF_LCDWriteData(h, 'W') != BRT_SUCCESS) {
			state.SkipWithError("write failed");
			break;
		}
}

// One wait of `length` as vboard makes it (sleep, then spin the rest) or as
// a plain sleep until the deadline; the time per iteration against the
// length shows how late each ends.
void Wait(benchmark::State &state, bool precise, std::chrono::microseconds length)
{
	for (auto _ : state) {
		const auto deadline = std::chrono::steady_clock::now() + length;
		if (precise)
			board_os::WaitUntil(deadline);
		else
			std::this_thread::sleep_until(deadline);
	}
}
const std::chrono::microseconds kWaitLengths[] = {std::chrono::microseconds(41), std::chrono::microseconds(800)};
std::string WaitName(bool precise, std::chrono::microseconds length)
{
	return std::string("Wait/") + (precise ? "precise/" : "sleep/") + std::to_string(length.count());
}

template <typename Function>
benchmark::internal::Benchmark *Register(const std::string &name, Function function)
{
	return benchmark::RegisterBenchmark(name.c_str(), function)->UseRealTime()->Unit(benchmark::kMicrosecond);
}

// Names end in the number of pairs or boards busy at once.
std::string PingPongName(bool poll, Placement placement, int pairs = 1)
{
	return std::string("PingPong/") + (poll ? "poll/" : "wait/") + PlacementName(placement) + "/" + std::to_string(pairs);
}
std::string UserCommandName(uint32_t code, Placement placement, int boards = 1)
{
	return std::string("UserCommand/") + (code == 1 ? "set-port/" : "read-status/") + PlacementName(placement) + "/" +
	       std::to_string(boards);
}
// The paired round trips: user command `code` with `boards` busy at once.
std::string PairedName(uint32_t code, int boards = 1)
{
	return std::string("Paired/") + (code == 1 ? "set-port/" : "read-status/") + std::to_string(boards);
}
std::string PutsName(std::size_t length) { return "SetAddressPuts/" + std::to_string(length); }
const std::size_t kPutsLengths[] = {1, 20, 256};

// The controller's paths as the echo paces them: each benchmark's requests
// with the controller's times (home 1520 us, instruction 37 us, character
// 41 us).
std::vector<std::pair<std::string, std::vector<Pace>>> ControllerPaths()
{
	using us = std::chrono::microseconds;
	std::vector<std::pair<std::string, std::vector<Pace>>> paths{{"Tick", {{us(0), us(1520)}, {us(19 * 41), us(41)}}}};
	for (const std::size_t length : kPutsLengths)
		paths.push_back({PutsName(length), {{us(0), us(37)}, {us(41 * (static_cast<long>(length) - 1)), us(41)}}});
	paths.push_back({"WriteDataBackToBack", {{us(0), us(41)}}});
	return paths;
}

void RegisterAll()
{
	for (const int boards : kBoardCounts)
		Register(PairedName(1, boards), [](benchmark::State &s) { UserCommandPaired(s, 1); })->Threads(boards);
	Register(PairedName(2), [](benchmark::State &s) { UserCommandPaired(s, 2); });
	Register("Paired/receive", ReceivePaired);
	Register(PingPongName(true, Placement::OneCpu), [](benchmark::State &s) { PingPong(s, true, Placement::OneCpu); });
	for (const Placement placement : {Placement::OneCpu, Placement::TwoCpus, Placement::AllCpusBusy}) {
		Register(PingPongName(false, placement), [placement](benchmark::State &s) { PingPong(s, false, placement); });
		Register(UserCommandName(1, placement), [placement](benchmark::State &s) { UserCommand(s, 1, placement); });
	}
	Register("Tick", Tick);
	for (const std::size_t length : kPutsLengths)
		Register(PutsName(length), [length](benchmark::State &s) { SetAddressPuts(s, length); });
	Register("WriteDataBackToBack", [](benchmark::State &s) { WriteDataBackToBack(s); });
	// The two paths a round trip bounds on a machine whose wake-ups are slow,
	// also with the host and vboard on one CPU, where a round trip is short.
	Register(PutsName(1) + "/one-cpu", [](benchmark::State &s) { SetAddressPuts(s, 1, Placement::OneCpu); });
	Register("WriteDataBackToBack/one-cpu", [](benchmark::State &s) { WriteDataBackToBack(s, Placement::OneCpu); });
	for (const auto length : kWaitLengths)
		for (const bool precise : {true, false})
			Register(WaitName(precise, length), [precise, length](benchmark::State &s) { Wait(s, precise, length); });
	for (const auto &[name, paces] : ControllerPaths()) {
		Register("Paced/" + name, [paces](benchmark::State &s) { PingPong(s, false, Placement::Unpinned, paces); });
		if (name == PutsName(1) || name == "WriteDataBackToBack")
			Register("Paced/" + name + "/one-cpu",
			         [paces](benchmark::State &s) { PingPong(s, false, Placement::OneCpu, paces); });
	}
}

// Orbelin's pattern, one clock tick a second, against a plain-sleep host:
// the bare ping-pong with an echo that answers at once, the host sending the
// tick's two requests and sleeping after each until the controller would be
// done (1520 us after home, 820 us after 20 characters). The two take turns
// half a second apart, so each calls once a second. Per tick: the calling
// thread's CPU time, the tick's length, and vboard's CPU time; medians.
constexpr int kSeldomTicks = 100;

struct SeldomFigures {
	double oursCpuUs = 0, plainCpuUs = 0;
	double oursTickUs = 0, plainTickUs = 0;
	double boardCpuUs = 0;
};

double ThreadCpuUs()
{
	timespec t{};
	::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
	return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

double Median(std::vector<double> values)
{
	if (values.empty())
		return 0;
	std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2), values.end());
	return values[values.size() / 2];
}

bool PlainSleepTick(BarePair &pair)
{
	using us = std::chrono::microseconds;
	char line[kClockBufferSize];
	if (!FormatClockText(std::time(nullptr), line))
		return false;
	for (const us controller : {us(1520), us(820)}) {
		const auto sentAt = std::chrono::steady_clock::now();
		if (!pair.RoundTrip(false))
			return false;
		std::this_thread::sleep_until(sentAt + controller);
	}
	return true;
}

bool OurTick(BRT_HANDLE h)
{
	char line[kClockBufferSize];
	return FormatClockText(std::time(nullptr), line) && ATF_LCDWriteReg(h, LCD_HOME) == 0 && ATF_LCDPuts(h, line) == 0;
}

SeldomFigures SeldomTicks()
{
	SeldomFigures figures;
	const BRT_HANDLE h = SharedBoards().Handle(0);
	BarePair pair;
	if (h == 0 || !pair.Valid())
		return figures;
	std::vector<double> oursCpu, plainCpu, oursTick, plainTick, boardCpu;
	const auto timed = [](auto tick, std::vector<double> &cpu, std::vector<double> &length) {
		const double cpuBefore = ThreadCpuUs();
		const auto start = std::chrono::steady_clock::now();
		const bool ok = tick();
		length.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
		cpu.push_back(ThreadCpuUs() - cpuBefore);
		return ok;
	};
	auto next = std::chrono::steady_clock::now();
	for (int i = 0; i < kSeldomTicks; ++i) {
		next += std::chrono::milliseconds(500);
		std::this_thread::sleep_until(next);
		const double boardBefore = UseOf(SharedBoards().Pid(0)).cpuUs;
		if (!timed([h] { return OurTick(h); }, oursCpu, oursTick))
			return {};
		boardCpu.push_back(UseOf(SharedBoards().Pid(0)).cpuUs - boardBefore);
		next += std::chrono::milliseconds(500);
		std::this_thread::sleep_until(next);
		if (!timed([&pair] { return PlainSleepTick(pair); }, plainCpu, plainTick))
			return {};
	}
	figures.oursCpuUs = Median(oursCpu);
	figures.plainCpuUs = Median(plainCpu);
	figures.oursTickUs = Median(oursTick);
	figures.plainTickUs = Median(plainTick);
	figures.boardCpuUs = Median(boardCpu);
	return figures;
}

struct Row {
	std::string label;
	double ours;     // us
	double baseline; // us
	double target;   // 0: none
	// For the controller's paths: the paced ping-pong's time (0: none).
	double paced = 0;
	// How far above the target a ratio may still count as met, as a
	// fraction of it: a target of 1.00 ("no slower than the baseline") is
	// a ratio that runs of the same code scatter around by a few per cent.
	double tolerance = 0;
};

// The ratio the run of one code against another varies by on a loaded
// machine (1.03 seen for the same code on both sides).
constexpr double kNoiseTolerance = 0.05;

bool PrintTable(const std::vector<Row> &rows)
{
	bool allMet = true;
	std::printf("\n%-80s %10s %10s %7s %7s        %10s %7s\n", "", "us", "baseline", "ratio", "target", "paced", "ratio");
	for (const Row &row : rows) {
		if (row.ours <= 0 || row.baseline <= 0) {
			std::printf("%-80s %10s\n", row.label.c_str(), "(not run)");
			continue;
		}
		const double ratio = row.ours / row.baseline;
		const bool met = row.target == 0 || ratio <= row.target * (1 + row.tolerance);
		allMet = allMet && met;
		std::printf("%-80s %10.2f %10.2f %7.3f", row.label.c_str(), row.ours, row.baseline, ratio);
		if (row.target > 0 && row.tolerance > 0)
			std::printf(" %4.2f+%2.0f%% %-6s", row.target, row.tolerance * 100, met ? "ok" : "MISSED");
		else if (row.target > 0)
			std::printf(" %7.2f %-6s", row.target, met ? "ok" : "MISSED");
		if (row.paced > 0)
			std::printf(" %10.2f %7.3f", row.paced, row.ours / row.paced);
		std::printf("\n");
	}
	return allMet;
}

// The controller's own time for `length` characters after an instruction
// that keeps it busy for `first`.
double Floor(double first, std::size_t length) { return first + 41.0 * static_cast<double>(length); }

bool PrintResults(const RatioReporter &times, const SeldomFigures &seldom)
{
	std::vector<Row> rows;
	const auto paired = [&times](const std::string &label, const std::string &name, double target) {
		return Row{label, times.Counter(name, "ours_us"), times.Counter(name, "baseline_us"), target};
	};
	// Targets stand on the rows with both ends pinned, whose time is the
	// code's. Unpinned, a round trip takes what the scheduler's placement of
	// the far end makes it (a few microseconds on one CPU, tens across
	// CPUs, and the two sides of a pair need not be placed alike), so those
	// rows are shown for information only.
	const auto [hostCpu, farCpu] = TwoFixedCpus();
	const std::string twoCpus =
	    "two-cpus (host on CPU " + std::to_string(hostCpu) + ", far end on " + std::to_string(farCpu) + ")";
	rows.push_back({"ping-pong: waiting receive / poll + receive, one-cpu", times.Time(PingPongName(false, Placement::OneCpu)),
	                times.Time(PingPongName(true, Placement::OneCpu)), 1.0, 0, kNoiseTolerance});
	for (const Placement placement : {Placement::OneCpu, Placement::TwoCpus})
		rows.push_back({std::string("user command (set-port) / ping-pong, ") +
		                    (placement == Placement::OneCpu ? std::string(PlacementName(placement)) : twoCpus),
		                times.Time(UserCommandName(1, placement)), times.Time(PingPongName(false, placement)), 1.2});
	rows.push_back({"user command (set-port) / ping-pong, all-cpus-busy (unpinned)",
	                times.Time(UserCommandName(1, Placement::AllCpusBusy)),
	                times.Time(PingPongName(false, Placement::AllCpusBusy)), 0});
	rows.push_back(paired("ping-pong: waiting receive / poll + receive, unpinned, in turns", "Paired/receive", 0));
	for (const int boards : kBoardCounts)
		rows.push_back(
		    paired("user command (set-port) / ping-pong, unpinned, in turns, " + std::to_string(boards) + " busy at once",
		           PairedName(1, boards), 0));
	rows.push_back(paired("user command (read-status) / ping-pong, unpinned, in turns", PairedName(2), 0));
	for (const Placement placement : {Placement::OneCpu, Placement::TwoCpus, Placement::AllCpusBusy})
		rows.push_back({std::string("far end's CPU: vboard (set-port) / echo, ") + PlacementName(placement),
		                times.Counter(UserCommandName(1, placement), "peer_cpu_us"),
		                times.Counter(PingPongName(false, placement), "peer_cpu_us"), 0});
	rows.push_back({"clock tick (format, home, 20 chars) / controller", times.Time("Tick"), Floor(1520, 20), 1.05,
	                times.Time("Paced/Tick")});
	for (const std::size_t length : kPutsLengths)
		rows.push_back({"set address + puts " + std::to_string(length) + " / controller", times.Time(PutsName(length)),
		                Floor(37, length), 1.05, times.Time("Paced/" + PutsName(length))});
	rows.push_back({"write-data back to back / controller", times.Time("WriteDataBackToBack"), 41, 1.1,
	                times.Time("Paced/WriteDataBackToBack")});
	rows.push_back({"set address + puts 1 / controller, one-cpu", times.Time(PutsName(1) + "/one-cpu"), Floor(37, 1), 1.05,
	                times.Time("Paced/" + PutsName(1) + "/one-cpu")});
	rows.push_back({"write-data back to back / controller, one-cpu", times.Time("WriteDataBackToBack/one-cpu"), 41, 1.1,
	                times.Time("Paced/WriteDataBackToBack/one-cpu")});
	for (const auto length : kWaitLengths)
		for (const bool precise : {true, false})
			rows.push_back({std::string(precise ? "wait (sleep, then spin) / " : "wait (plain sleep) / ") +
			                    std::to_string(length.count()) + " us asked",
			                times.Time(WaitName(precise, length)), static_cast<double>(length.count()), precise ? 1.05 : 0});
	rows.push_back({"once a second: host CPU per tick / plain-sleep host", seldom.oursCpuUs, seldom.plainCpuUs, 1.3});
	rows.push_back({"once a second: clock tick / controller", seldom.oursTickUs, Floor(1520, 20), 1.01});
	rows.push_back({"once a second: plain-sleep host's tick / controller", seldom.plainTickUs, Floor(1520, 20), 0});
	const bool met = PrintTable(rows);
	std::printf("\nonce a second: %d ticks each, taking turns, medians; vboard's CPU per tick %.1f us\n", kSeldomTicks,
	            seldom.boardCpuUs);
	std::printf("\npaced: the bare ping-pong with its far end answering on the controller's times, waiting as the\n"
	            "board does; what these paths cost on this machine without the board library, vboard and the model\n");
	return met;
}

} // namespace

int main(int argc, char **argv)
{
	std::signal(SIGPIPE, SIG_IGN);
	board_os::UsePreciseSleeps(); // as vboard, so the plain sleeps are as good as they get
	InitializeInterleaved(argc, argv, 11, 0.2);
	RegisterAll();
	TwoFixedCpus(); // chosen before any benchmark runs: measuring the load takes half a second
	RatioReporter reporter("median");
	benchmark::RunSpecifiedBenchmarks(&reporter);
	std::printf("\nonce a second: ticking for %d s ...\n", kSeldomTicks);
	const SeldomFigures seldom = SeldomTicks();
	const bool met = PrintResults(reporter, seldom);
	benchmark::Shutdown();
	return met ? 0 : 1;
}
