// Each Quasel function against calling the board library directly with the
// same arguments, both on the recorder's no-op path, so the figures show
// only what Quasel itself adds. The double is a shared library, so both
// sides call it through the dynamic linker as a program calls libBrantor.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "brantor.h"
#include "lcd_api.h"
#include "ratio_reporter.h"
#include "recorder.h"

namespace {

constexpr uint32_t kHandle = 1;
const char kClockLine[] = "02/01 09:05:03      ";

void Quasel_WriteReg(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(ATF_LCDWriteReg(kHandle, LCD_HOME));
}
void Direct_WriteReg(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(BRT_ATFUserCommand(kHandle, 4, LCD_HOME, 0, nullptr, 0));
}
void Quasel_WriteData(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(ATF_LCDWriteData(kHandle, 'A'));
}
void Direct_WriteData(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(BRT_ATFUserCommand(kHandle, 5, 'A', 0, nullptr, 0));
}
void Quasel_SetPort(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(ATF_LCDSetPort(kHandle, 1));
}
void Direct_SetPort(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(BRT_ATFUserCommand(kHandle, 1, 1, 0, nullptr, 0));
}
void Quasel_Init(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(ATF_LCDInit(kHandle));
}
void Direct_Init(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(BRT_ATFUserCommand(kHandle, 6, 0, 0, nullptr, 0));
}
void Quasel_Detach(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(ATF_LCDDetach(kHandle));
}
void Direct_Detach(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(BRT_ATFSetCommand(kHandle, 0));
}
void Quasel_ReadReg(benchmark::State &state)
{
	uint8_t value = 0;
	for (auto _ : state)
		benchmark::DoNotOptimize(ATF_LCDReadReg(kHandle, &value));
}
void Direct_ReadReg(benchmark::State &state)
{
	uint8_t value = 0;
	uint32_t count = 0;
	for (auto _ : state) {
		if (BRT_ATFUserCommand(kHandle, 2, 0, 0, nullptr, 0) == 0)
			benchmark::DoNotOptimize(BRT_Read(kHandle, &value, 1, &count));
	}
}
void Quasel_Puts20(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(ATF_LCDPuts(kHandle, kClockLine));
}
void Direct_Puts20(benchmark::State &state)
{
	for (auto _ : state)
		benchmark::DoNotOptimize(BRT_ATFUserCommand(kHandle, 7, 20, 0, kClockLine, 20));
}

BENCHMARK(Quasel_WriteReg)->ComputeStatistics("min", Fastest);
BENCHMARK(Direct_WriteReg)->ComputeStatistics("min", Fastest);
BENCHMARK(Quasel_WriteData)->ComputeStatistics("min", Fastest);
BENCHMARK(Direct_WriteData)->ComputeStatistics("min", Fastest);
BENCHMARK(Quasel_SetPort)->ComputeStatistics("min", Fastest);
BENCHMARK(Direct_SetPort)->ComputeStatistics("min", Fastest);
BENCHMARK(Quasel_Init)->ComputeStatistics("min", Fastest);
BENCHMARK(Direct_Init)->ComputeStatistics("min", Fastest);
BENCHMARK(Quasel_Detach)->ComputeStatistics("min", Fastest);
BENCHMARK(Direct_Detach)->ComputeStatistics("min", Fastest);
BENCHMARK(Quasel_ReadReg)->ComputeStatistics("min", Fastest);
BENCHMARK(Direct_ReadReg)->ComputeStatistics("min", Fastest);
BENCHMARK(Quasel_Puts20)->ComputeStatistics("min", Fastest);
BENCHMARK(Direct_Puts20)->ComputeStatistics("min", Fastest);

} // namespace

int main(int argc, char **argv)
{
	brantor_double::Recorder::Instance().SetRecording(false);
	// Defaults for a steady comparison: many short repetitions, the pairs'
	// repetitions interleaved so drift of the machine hits both sides alike.
	// Flags given on the command line come later and win.
	std::vector<char *> args{argv[0]};
	char repetitions[] = "--benchmark_repetitions=21";
	char minTime[] = "--benchmark_min_time=0.05";
	char interleave[] = "--benchmark_enable_random_interleaving=true";
	char aggregates[] = "--benchmark_report_aggregates_only=true";
	args.insert(args.end(), {repetitions, minTime, interleave, aggregates});
	args.insert(args.end(), argv + 1, argv + argc);
	int count = static_cast<int>(args.size());
	benchmark::Initialize(&count, args.data());
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	const bool met = reporter.PrintRatios({
	    {"Quasel_WriteReg", "Direct_WriteReg", 1.1},
	    {"Quasel_WriteData", "Direct_WriteData", 1.1},
	    {"Quasel_SetPort", "Direct_SetPort", 1.1},
	    {"Quasel_Init", "Direct_Init", 1.1},
	    {"Quasel_Detach", "Direct_Detach", 1.1},
	    {"Quasel_ReadReg", "Direct_ReadReg", 1.1},
	    {"Quasel_Puts20", "Direct_Puts20", 1.3},
	});
	benchmark::Shutdown();
	return met ? 0 : 1;
}
