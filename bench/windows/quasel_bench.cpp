// Under Wine: each Quasel call against calling the recording Brantor.dll
// directly with the same arguments, both on the recorder's no-op path, so
// the figures show only what Quasel.dll itself adds. Both sides reach the
// double through its DLL imports, as a program reaches Brantor.dll.
//
// There is no Google Benchmark for mingw-w64 here, so this times by itself:
// for each pair, REPETITIONS interleaved runs of a few milliseconds each,
// and each side stands by its fastest run (noise only ever adds time).
// Usage: quasel_bench.exe [repetitions]   (default 201; under Wine the
// fastest of 21 still moved by up to 20 % between runs of the same code)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "brantor.h"
#include "lcd_api.h"
#include "recorder.h"

namespace {

constexpr uint32_t kHandle = 1;
const char kClockLine[] = "02/01 09:05:03      ";
volatile int32_t g_sink = 0;

double Now()
{
	static const double frequency = [] {
		LARGE_INTEGER f;
		QueryPerformanceFrequency(&f);
		return static_cast<double>(f.QuadPart);
	}();
	LARGE_INTEGER t;
	QueryPerformanceCounter(&t);
	return static_cast<double>(t.QuadPart) / frequency;
}

// Nanoseconds per call of the body `Call` over `iterations` calls; the
// body is inlined into the loop, so only the calls it makes are timed.
template <class Call>
double TimePerCall(long iterations)
{
	Call call;
	const double start = Now();
	for (long i = 0; i < iterations; ++i)
		g_sink = call();
	return (Now() - start) * 1e9 / static_cast<double>(iterations);
}
using Timer = double (*)(long);

// Enough iterations for a run of about 5 ms.
long Calibrate(Timer time)
{
	const double perCall = time(10000);
	return perCall > 0 ? static_cast<long>(5e6 / perCall) + 1 : 100000;
}

struct Pair {
	const char *name;
	Timer ours;
	Timer baseline;
	double target;
};

template <class Ours, class Baseline>
Pair MakePair(const char *name, Ours, Baseline, double target)
{
	return Pair{name, TimePerCall<Ours>, TimePerCall<Baseline>, target};
}

uint8_t g_byte = 0;
uint32_t g_count = 0;

} // namespace

int main(int argc, char **argv)
{
	const int repetitions = argc > 1 ? std::atoi(argv[1]) : 201;
	brantor_double::Recorder::Instance().SetRecording(false);

	const std::vector<Pair> pairs = {
	    MakePair(
	        "WriteReg", [] { return ATF_LCDWriteReg(kHandle, LCD_HOME); },
	        [] { return BRT_ATFUserCommand(kHandle, 4, LCD_HOME, 0, nullptr, 0); }, 1.1),
	    MakePair(
	        "WriteData", [] { return ATF_LCDWriteData(kHandle, 'A'); },
	        [] { return BRT_ATFUserCommand(kHandle, 5, 'A', 0, nullptr, 0); }, 1.1),
	    MakePair(
	        "SetPort", [] { return ATF_LCDSetPort(kHandle, 1); }, [] { return BRT_ATFUserCommand(kHandle, 1, 1, 0, nullptr, 0); },
	        1.1),
	    MakePair(
	        "Init", [] { return ATF_LCDInit(kHandle); }, [] { return BRT_ATFUserCommand(kHandle, 6, 0, 0, nullptr, 0); }, 1.1),
	    MakePair(
	        "Detach", [] { return ATF_LCDDetach(kHandle); }, [] { return BRT_ATFSetCommand(kHandle, 0); }, 1.1),
	    MakePair(
	        "ReadReg", [] { return ATF_LCDReadReg(kHandle, &g_byte); },
	        [] {
		        const int32_t r = BRT_ATFUserCommand(kHandle, 2, 0, 0, nullptr, 0);
		        return r != 0 ? r : BRT_Read(kHandle, &g_byte, 1, &g_count);
	        },
	        1.1),
	    MakePair(
	        "Puts20", [] { return ATF_LCDPuts(kHandle, kClockLine); },
	        [] { return BRT_ATFUserCommand(kHandle, 7, 20, 0, kClockLine, 20); }, 1.3),
	};

	bool allMet = true;
	std::printf("%-12s %12s %12s %8s %8s   (ns per call, fastest of %d runs)\n", "Quasel_/Direct_", "Quasel", "Direct", "ratio",
	            "target", repetitions);
	for (const Pair &pair : pairs) {
		const long iterations = Calibrate(pair.baseline);
		double ours = 1e300, baseline = 1e300;
		for (int r = 0; r < repetitions; ++r) {
			// Alternate which side goes first, so drift hits both alike.
			if (r % 2 == 0) {
				ours = std::min(ours, pair.ours(iterations));
				baseline = std::min(baseline, pair.baseline(iterations));
			} else {
				baseline = std::min(baseline, pair.baseline(iterations));
				ours = std::min(ours, pair.ours(iterations));
			}
		}
		const double ratio = ours / baseline;
		const bool met = ratio <= pair.target;
		allMet = allMet && met;
		std::printf("%-12s %12.2f %12.2f %8.3f %8.2f %s\n", pair.name, ours, baseline, ratio, pair.target, met ? "ok" : "MISSED");
	}
	return allMet ? 0 : 1;
}
