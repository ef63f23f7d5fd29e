// board_bench: what one board operation costs over the local socket.
//
//   BM_BarePingPong      a 20-byte request and an 8-byte reply between two
//                        processes over a Unix stream socket, nothing else
//   BM_UserCommand/...   BRT_ATFUserCommand through libBrantor to a real
//                        vboard: set-port (module only) and read-status
//                        (module polls BF and reads the controller); same
//                        frame sizes as the ping-pong
//   BM_WriteDataBackToBack  write-data commands in a row: bounded by the
//                        controller's 41 us per character, as on the chip
//   BM_ClockTick         ATF_LCDWriteReg(LCD_HOME) + ATF_LCDPuts(20 chars);
//                        the controller alone needs 1.52 ms + 20 x 41 us
//
// At the end it prints the fastest repetitions and each user command against the
// ping-pong as a ratio.
#include <benchmark/benchmark.h>

#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "brantor.h"
#include "lcd_api.h"
#include "fastest.h"
#include "testing/vboard_process.h"

namespace {

constexpr std::size_t kRequestFrame = 20; // length prefix + request header
constexpr std::size_t kReplyFrame = 8;    // length prefix + result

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

// The far end of the bare ping-pong: answers each request with a reply.
void Echo(int fd)
{
	char request[kRequestFrame];
	const char reply[kReplyFrame] = {4, 0, 0, 0, 0, 0, 0, 0};
	while (ReadFull(fd, request, sizeof request))
		if (::send(fd, reply, sizeof reply, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof reply))
			return;
}

void BM_BarePingPong(benchmark::State &state)
{
	int fds[2];
	if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0) {
		state.SkipWithError("socketpair failed");
		return;
	}
	const pid_t child = ::fork();
	if (child == 0) {
		::close(fds[0]);
		Echo(fds[1]);
		::_exit(0);
	}
	::close(fds[1]);
	char request[kRequestFrame] = {16, 0, 0, 0, 6, 1};
	char reply[kReplyFrame];
	for (auto _ : state) {
		if (::send(fds[0], request, sizeof request, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof request) ||
		    !ReadFull(fds[0], reply, sizeof reply)) {
			state.SkipWithError("ping-pong broke");
			break;
		}
	}
	::close(fds[0]);
	::waitpid(child, nullptr, 0);
}

// One vboard for the whole run, with the module attached and initialised.
class Board {
public:
	Board() : process_(VBOARD_EXE, dir_.Path(), 0)
	{
		if (!process_.Ready() || ::chdir(VBOARD_BIN_DIR) != 0)
			return;
		handle_ = BRT_Open(0);
		if (handle_ == 0 || BRT_Initialize(handle_) != 0 || ATF_LCDAttach(handle_) != 0 || ATF_LCDInit(handle_) != 0 ||
		    ATF_LCDWriteReg(handle_, LCD_CLEAR) != 0 || ATF_LCDWriteReg(handle_, LCD_DISPLAY_ON) != 0) {
			handle_ = 0;
		}
	}
	~Board()
	{
		if (handle_)
			BRT_Close(handle_);
	}
	BRT_HANDLE Handle() const { return handle_; }

private:
	board_testing::TempDir dir_;
	board_testing::VBoardProcess process_;
	BRT_HANDLE handle_ = 0;
};

Board &SharedBoard()
{
	static Board board;
	return board;
}

void BM_UserCommand(benchmark::State &state)
{
	const BRT_HANDLE h = SharedBoard().Handle();
	if (h == 0) {
		state.SkipWithError("no board");
		return;
	}
	const auto code = static_cast<uint32_t>(state.range(0));
	for (auto _ : state) {
		if (BRT_ATFUserCommand(h, code, 0, 0, nullptr, 0) != BRT_SUCCESS) {
			state.SkipWithError("user command failed");
			break;
		}
	}
	state.SetLabel(code == 1 ? "set-port" : "read-status");
}

void BM_WriteDataBackToBack(benchmark::State &state)
{
	const BRT_HANDLE h = SharedBoard().Handle();
	if (h == 0 || ATF_LCDWriteReg(h, LCD_HOME) != 0) {
		state.SkipWithError("no board");
		return;
	}
	for (auto _ : state)
		if (ATF_LCDWriteData(h, 'W') != BRT_SUCCESS) {
			state.SkipWithError("write failed");
			break;
		}
}

void BM_ClockTick(benchmark::State &state)
{
	const BRT_HANDLE h = SharedBoard().Handle();
	if (h == 0) {
		state.SkipWithError("no board");
		return;
	}
	const char line[] = "12/31 23:59:59      ";
	for (auto _ : state) {
		if (ATF_LCDWriteReg(h, LCD_HOME) != 0 || ATF_LCDPuts(h, line) != 0) {
			state.SkipWithError("clock tick failed");
			break;
		}
	}
}

// Wake-up latency between processes varies a lot from run to run and noise
// only ever adds time, so each figure is the fastest of several repetitions.
constexpr int kRepetitions = 11;
BENCHMARK(BM_BarePingPong)->UseRealTime()->MinTime(0.3)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_UserCommand)->Arg(1)->Arg(2)->UseRealTime()->MinTime(0.3)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_WriteDataBackToBack)->UseRealTime()->MinTime(0.3)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);
BENCHMARK(BM_ClockTick)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(0.3)->Repetitions(kRepetitions)->ComputeStatistics("min", Fastest)->ReportAggregatesOnly(true);

// Prints as usual and keeps each benchmark's fastest real time per
// iteration, in ns.
class RatioReporter : public benchmark::ConsoleReporter {
public:
	void ReportRuns(const std::vector<Run> &runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		for (const Run &run : runs)
			if (!run.error_occurred && run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
				times_[run.benchmark_name()] = run.GetAdjustedRealTime() * Scale(run.time_unit);
	}

	void PrintRatios() const
	{
		const double bare = Time("BM_BarePingPong/");
		std::printf("\nbare ping-pong                 %9.2f us\n", bare / 1e3);
		const std::pair<const char *, const char *> commands[] = {{"BM_UserCommand/1/", "user command 1 (set-port)"},
		                                                          {"BM_UserCommand/2/", "user command 2 (read-status)"}};
		for (const auto &[prefix, label] : commands) {
			const double t = Time(prefix);
			std::printf("%-30s %9.2f us   ratio %.2f (target <= 1.30)\n", label, t / 1e3, bare > 0 ? t / bare : 0.0);
		}
		std::printf("%-30s %9.2f us   (controller: 41 us per character)\n", "write-data back to back",
		            Time("BM_WriteDataBackToBack/") / 1e3);
		std::printf("%-30s %9.3f ms   (controller alone: %.3f ms)\n", "clock tick (home + 20 chars)",
		            Time("BM_ClockTick/") / 1e6, (1520 + 20 * 41) / 1e3);
	}

private:
	static double Scale(benchmark::TimeUnit unit)
	{
		switch (unit) {
		case benchmark::kSecond: return 1e9;
		case benchmark::kMillisecond: return 1e6;
		case benchmark::kMicrosecond: return 1e3;
		default: return 1.0;
		}
	}
	// The time of the first run whose name starts with `prefix`.
	double Time(const std::string &prefix) const
	{
		for (const auto &[name, time] : times_)
			if (name.rfind(prefix, 0) == 0)
				return time;
		return 0.0;
	}
	std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char **argv)
{
	std::signal(SIGPIPE, SIG_IGN);
	benchmark::Initialize(&argc, argv);
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	reporter.PrintRatios();
	benchmark::Shutdown();
	return 0;
}
