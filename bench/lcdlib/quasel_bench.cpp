// Each Quasel function against calling the board library directly with the
// same arguments, both on the recorder's no-op path, so the figures show
// only what Quasel itself adds. The double is a shared library, so both
// sides call it through the dynamic linker as a program calls libBrantor.
// The board's own cost (a round trip to vboard) is board_bench's.
//
// ATF_LCDAttach is timed with its module search over a PATH as a desktop
// has it, the module in its last directory, against a plain stat() of the
// path the search finds.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "brantor.h"
#include "interleaved_flags.h"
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

// A search as a program started from a desktop meets it: nothing in the
// program's directory, the current directory or the data directories, and
// the module in the last directory of a common PATH.
class ModuleOnPath {
public:
	ModuleOnPath()
	{
		char dirTemplate[] = "/tmp/quasel-bench-XXXXXX";
		if (!::mkdtemp(dirTemplate))
			return;
		dir_ = dirTemplate;
		module_ = dir_ + "/Quasel.atf";
		if (std::FILE *file = std::fopen(module_.c_str(), "wb"))
			std::fclose(file);
		const std::string path = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin:/usr/games:" + dir_;
		::setenv("PATH", path.c_str(), 1);
		ready_ = ::chdir("/") == 0;
	}
	~ModuleOnPath()
	{
		if (!module_.empty())
			::unlink(module_.c_str());
		if (!dir_.empty())
			::rmdir(dir_.c_str());
	}
	ModuleOnPath(const ModuleOnPath &) = delete;
	ModuleOnPath &operator=(const ModuleOnPath &) = delete;

	bool Ready() const { return ready_; }
	const std::string &Module() const { return module_; }

private:
	std::string dir_;
	std::string module_;
	bool ready_ = false;
};

ModuleOnPath &SharedModuleOnPath()
{
	static ModuleOnPath module;
	return module;
}

void Quasel_Attach(benchmark::State &state)
{
	if (!SharedModuleOnPath().Ready()) {
		state.SkipWithError("no module on PATH");
		return;
	}
	for (auto _ : state)
		if (ATF_LCDAttach(kHandle) != 0) {
			state.SkipWithError("module not found");
			break;
		}
}
void Stat_Module(benchmark::State &state)
{
	const std::string &path = SharedModuleOnPath().Module();
	struct stat st {};
	for (auto _ : state)
		benchmark::DoNotOptimize(::stat(path.c_str(), &st));
}

BENCHMARK(Quasel_Attach)->ComputeStatistics("min", Fastest);
BENCHMARK(Stat_Module)->ComputeStatistics("min", Fastest);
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
	InitializeInterleaved(argc, argv, 21, 0.05); // many short repetitions
	std::printf("Baseline: the board library called directly. Both sides reach a no-op double of it\n"
	            "(tests/brantor_double with recording off), so the ratios show Quasel's own cost only.\n");
	RatioReporter reporter;
	benchmark::RunSpecifiedBenchmarks(&reporter);
	std::printf("\nBaselines: Direct_* call the no-op board library double directly. Stat_Module is one stat()\n"
	            "of the path ATF_LCDAttach finds after the program's and the current directory, the data\n"
	            "directories and seven PATH directories.\n");
	const bool met = reporter.PrintRatios({
	    {"Quasel_Attach", "Stat_Module", 0},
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
