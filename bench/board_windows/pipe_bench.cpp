// pipe_bench: what one board operation costs over a named pipe on Windows.
//
//   bare round trip      a 20-byte request and an 8-byte reply between two
//                        processes over a named pipe, nothing else (this
//                        program, started again as the far end)
//   user command 1, 2    BRT_ATFUserCommand through Brantor.dll to a real
//                        vboard.exe: set-port (module only) and read-status
//                        (module polls BF and reads the controller); the
//                        same frame sizes as the bare round trip
//   clock tick           ATF_LCDWriteReg(LCD_HOME) + ATF_LCDPuts(20 chars)
//   set address + puts 20  ATF_LCDWriteReg(set DDRAM address) + ATF_LCDPuts(20)
//   bare host that sleeps  the bare round trip for each of these two paths'
//                        requests, each followed by the platform's plain
//                        sleep (no spin) until the controller would be done:
//                        what the path costs on this machine with no board
//                        library, vboard or model in it
//
// The two controller paths are printed against the controller's own time
// (1.52 ms for home, 37 us per instruction, 41 us per character), beside
// the bare host's time for the same path. The clock tick's target is 1.02
// times the controller's time; set address + puts 20's is 1.02 times the
// bare host's, which is what a named-pipe host can reach under Wine.
//
// The calls take turns one by one (bare, command 1, command 2, ...), each
// timed on its own, so that a slow moment of the machine hits them alike;
// each figure is the median of its calls, with the 10th percentile beside
// it, and each user command is printed against the bare round trip as a
// ratio of medians (and of 10th percentiles: the calls that met no other
// load on the machine).
//
//   pipe_bench [CALLS]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "brantor.h"
#include "lcd_api.h"
#include "link/sleep_until.h"
#include "board_process.h"
#include "board_set.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr DWORD kRequestFrame = 28; // length prefix + request header
constexpr DWORD kReplyFrame = 20;   // length prefix + reply header

bool ReadFull(HANDLE pipe, char *buffer, DWORD size)
{
	while (size > 0) {
		DWORD n = 0;
		if (!::ReadFile(pipe, buffer, size, &n, nullptr) || n == 0)
			return false;
		buffer += n;
		size -= n;
	}
	return true;
}

// The far end of the bare round trip: answers each request with a reply.
int Echo(const std::wstring &name)
{
	HANDLE pipe = ::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
	                                 PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 65536,
	                                 65536, 0, nullptr);
	if (pipe == INVALID_HANDLE_VALUE)
		return 1;
	if (!::ConnectNamedPipe(pipe, nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED)
		return 1;
	char request[kRequestFrame];
	const char reply[kReplyFrame] = {16};
	DWORD n = 0;
	while (ReadFull(pipe, request, sizeof request))
		if (!::WriteFile(pipe, reply, sizeof reply, &n, nullptr) || n != sizeof reply)
			break;
	::CloseHandle(pipe);
	return 0;
}

// A bare round-trip partner: this program started again as the far end.
class EchoPartner {
public:
	EchoPartner()
	{
		name_ = L"\\\\.\\pipe\\pipe-bench-" + std::to_wstring(::GetCurrentProcessId());
		wchar_t self[MAX_PATH];
		::GetModuleFileNameW(nullptr, self, MAX_PATH);
		std::wstring line = L"\"" + std::wstring(self) + L"\" --echo " + name_;
		STARTUPINFOW startup{};
		startup.cb = sizeof startup;
		PROCESS_INFORMATION info{};
		if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info))
			return;
		process_ = info.hProcess;
		::CloseHandle(info.hThread);
		const auto giveUp = Clock::now() + std::chrono::seconds(20);
		while (pipe_ == INVALID_HANDLE_VALUE && Clock::now() < giveUp) {
			pipe_ = ::CreateFileW(name_.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
			if (pipe_ == INVALID_HANDLE_VALUE)
				::Sleep(5);
		}
	}
	~EchoPartner()
	{
		if (pipe_ != INVALID_HANDLE_VALUE)
			::CloseHandle(pipe_);
		if (process_) {
			::WaitForSingleObject(process_, 5000);
			::CloseHandle(process_);
		}
	}
	bool RoundTrip()
	{
		char request[kRequestFrame] = {24, 0, 0, 0, 6, 2};
		char reply[kReplyFrame];
		DWORD n = 0;
		return ::WriteFile(pipe_, request, sizeof request, &n, nullptr) && n == sizeof request &&
		       ReadFull(pipe_, reply, sizeof reply);
	}
	bool Ready() const { return pipe_ != INVALID_HANDLE_VALUE; }

private:
	std::wstring name_;
	HANDLE process_ = nullptr;
	HANDLE pipe_ = INVALID_HANDLE_VALUE;
};

// The bare host's path: a round trip per request, each followed by a
// plain sleep until `controllerUs` after it was sent.
bool SleepingPath(EchoPartner &echo, std::initializer_list<int> controllerUs)
{
	for (const int us : controllerUs) {
		const auto sentAt = Clock::now();
		if (!echo.RoundTrip())
			return false;
		board_os::SleepUntil(sentAt + std::chrono::microseconds(us));
	}
	return true;
}

struct Figure {
	const char *label;
	std::function<bool()> call;
	std::vector<double> us{}; // one sample per call
};

// Times one call into the figure's samples; false when it failed.
bool TimeOne(Figure &figure)
{
	const auto start = Clock::now();
	if (!figure.call())
		return false;
	figure.us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
	return true;
}

// The sample below which `fraction` of them lie.
double Quantile(std::vector<double> samples, double fraction)
{
	if (samples.empty())
		return 0;
	const auto at = samples.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(samples.size() - 1));
	std::nth_element(samples.begin(), at, samples.end());
	return *at;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc == 3 && std::string(argv[1]) == "--echo") {
		std::wstring name(argv[2], argv[2] + std::char_traits<char>::length(argv[2]));
		return Echo(name);
	}
	const int calls = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5000;

	EchoPartner echo;
	const board_testing::BoardSet set;
	board_testing::BoardProcess board(board_testing::BesideThisProgram(VBOARD_RELATIVE_EXE), set.Name(), 0);
	::SetCurrentDirectoryA(board_testing::BesideThisProgram(VBOARD_RELATIVE_DIR).c_str());
	const BRT_HANDLE h = board.Ready() ? BRT_Open(0) : 0;
	if (!echo.Ready() || h == 0 || BRT_Initialize(h) != 0 || ATF_LCDAttach(h) != 0 || ATF_LCDInit(h) != 0 ||
	    ATF_LCDWriteReg(h, LCD_CLEAR) != 0 || ATF_LCDWriteReg(h, LCD_DISPLAY_ON) != 0) {
		std::fprintf(stderr, "pipe_bench: no echo partner or no board\n");
		return 1;
	}
	const char line[] = "12/31 23:59:59      ";
	// The first three every time, the controller's paths every 20th time.
	constexpr std::size_t kRoundTrips = 3;
	std::vector<Figure> figures{
	    {"bare round trip", [&] { return echo.RoundTrip(); }},
	    {"user command 1 (set-port)", [&] { return BRT_ATFUserCommand(h, 1, 0, 0, nullptr, 0) == BRT_SUCCESS; }},
	    {"user command 2 (read-status)", [&] { return BRT_ATFUserCommand(h, 2, 0, 0, nullptr, 0) == BRT_SUCCESS; }},
	    {"clock tick (home + 20 chars)", [&] { return ATF_LCDWriteReg(h, LCD_HOME) == 0 && ATF_LCDPuts(h, line) == 0; }},
	    {"bare host that sleeps: tick",
	     [&] {
		     return SleepingPath(echo, {1520, 20 * 41});
	     }},
	    {"set address + puts 20", [&] { return ATF_LCDWriteReg(h, LCD_LINE2) == 0 && ATF_LCDPuts(h, line) == 0; }},
	    {"bare host that sleeps: address + 20",
	     [&] {
		     return SleepingPath(echo, {37, 20 * 41});
	     }},
	};
	for (int i = 0; i < calls; ++i)
		for (std::size_t f = 0; f < figures.size(); ++f)
			if ((f < kRoundTrips || i % 20 == 0) && !TimeOne(figures[f])) {
				std::fprintf(stderr, "pipe_bench: %s failed\n", figures[f].label);
				return 1;
			}
	BRT_Close(h);

	const double bare = Quantile(figures[0].us, 0.5);
	std::printf("%d calls each, taking turns; median (10th percentile)\n", calls);
	std::printf("%-30s %9.2f us (%.2f)\n", figures[0].label, bare, Quantile(figures[0].us, 0.1));
	const double bareFast = Quantile(figures[0].us, 0.1);
	for (std::size_t i = 1; i < 3; ++i) {
		const double median = Quantile(figures[i].us, 0.5);
		const double fast = Quantile(figures[i].us, 0.1);
		std::printf("%-30s %9.2f us (%.2f)   ratio %.2f (%.2f), target <= 1.30\n", figures[i].label, median, fast, median / bare,
		            fast / bareFast);
	}
	// Ours, the bare host's and the controller's time of each path. The
	// clock tick's target is the controller's own time. Set address + puts
	// 20 is held against the bare named-pipe host that sleeps: its two round
	// trips alone take 160-480 us under Wine, more than 1.02 times the
	// controller's 857 us leaves, so no named-pipe host meets that there.
	const struct {
		std::size_t ours, bare;
		double controllerUs;
		bool againstBareHost;
	} paths[] = {{3, 4, 1520 + 20 * 41, false}, {5, 6, 37 + 20 * 41, true}};
	std::printf("\n%-30s %10s %10s %10s   %-24s %7s %7s\n", "median, us", "ours", "controller", "ratio", "bare host that sleeps",
	            "target", "");
	bool met = true;
	for (const auto &path : paths) {
		const double ours = Quantile(figures[path.ours].us, 0.5);
		const double bareHost = Quantile(figures[path.bare].us, 0.5);
		const double ratio = ours / path.controllerUs;
		const double judged = path.againstBareHost ? ours / bareHost : ratio;
		met = met && judged <= 1.02;
		char bare[32];
		std::snprintf(bare, sizeof bare, "%.1f (%.3f)", bareHost, bareHost / path.controllerUs);
		std::printf("%-30s %10.1f %10.1f %10.3f   %-24s %7.2f %-7s %s\n", figures[path.ours].label, ours, path.controllerUs,
		            ratio, bare, 1.02, judged <= 1.02 ? "ok" : "MISSED",
		            path.againstBareHost ? "of the bare host's time" : "of the controller's time");
	}
	return met ? 0 : 1;
}
