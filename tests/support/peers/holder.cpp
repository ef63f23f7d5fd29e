/*
 * Times the calls a host makes on a board and turns the times into statistics. Each measured call
 * goes as a lambda to Timed, which appends its duration to a RoundTrips and counts failures;
 * Summarize then works out the percentiles once the measuring loop has ended. MeasureRoundTrips
 * needs a handle made ready beforehand, as OpenAndAttach returns it, and leaves closing it to the
 * caller, while MeasureOpens opens and closes its own.
 */
#include "holder.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <thread>
#include <vector>

#include "lcd_api.h"

namespace board_testing {
namespace {

using Clock = std::chrono::steady_clock;

// The clock line Orbelin would show now: "MM/DD HH:MM:SS" padded to 20.
std::string ClockLine()
{
	const std::time_t t = std::time(nullptr);
	std::tm tm{};
	::gmtime_r(&t, &tm);
	char line[32];
	std::strftime(line, sizeof line, "%m/%d %H:%M:%S      ", &tm);
	return line;
}

double Percentile(const std::vector<double> &sorted, double p)
{
	if (sorted.empty())
		return 0;
	// Adding 0.5 before the cut rounds to the nearest rank: 4 samples at p = 0.5 give 0.5 * 3 +
	// 0.5 = 2, the third smallest.
	const auto index = static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1) + 0.5);
	return sorted[std::min(index, sorted.size() - 1)];
}

// Runs `call` (a BRT_* result, 0 for success), timed, into `trips`.
template <typename Call>
int32_t Timed(RoundTrips &trips, Call call)
{
	const auto start = Clock::now();
	const int32_t result = call();
	trips.samplesUs.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
	++trips.calls;
	// The count is compared before it is raised, so the first failure alone sets firstFailure.
	if (result != 0 && trips.failed++ == 0)
		trips.firstFailure = result;
	return result;
}

} // namespace

BRT_HANDLE OpenAndAttach(uint32_t board, std::string &why)
{
	const BRT_HANDLE handle = BRT_Open(board);
	if (handle == 0) {
		why = "BRT_Open failed";
		return 0;
	}
	// The braces run all four calls, left to right, before the loop looks at a result; the first
	// nonzero one is reported.
	const struct {
		const char *what;
		int32_t result;
	} steps[] = {{"BRT_Initialize", BRT_Initialize(handle)},
	             {"ATF_LCDAttach", ATF_LCDAttach(handle)},
	             {"ATF_LCDInit", ATF_LCDInit(handle)},
	             {"ATF_LCDWriteReg(display on)", ATF_LCDWriteReg(handle, LCD_DISPLAY_ON)}};
	for (const auto &step : steps) {
		if (step.result != 0) {
			why = std::string(step.what) + " failed: " + BRT_ErrorName(step.result);
			BRT_Close(handle);
			return 0;
		}
	}
	return handle;
}

RoundTrips MeasureRoundTrips(BRT_HANDLE handle, std::chrono::milliseconds duration, std::chrono::microseconds interval)
{
	RoundTrips trips;
	auto timed = [&](auto call) { return Timed(trips, call) == 0; };
	const auto end = Clock::now() + duration;
	auto nextTick = Clock::now();
	while (Clock::now() < end && trips.failed == 0) {
		if (Clock::now() >= nextTick) {
			const std::string line = ClockLine();
			if (!timed([&] { return ATF_LCDWriteReg(handle, LCD_HOME); }) ||
			    !timed([&] { return ATF_LCDPuts(handle, line.c_str()); }))
				break;
			// Counted from the planned time, not from now, so a slow call does not shift later
			// ticks; an overdue tick follows at once, without a status read or sleep.
			nextTick += std::chrono::seconds(1);
			continue;
		}
		uint8_t status = 0;
		if (!timed([&] { return ATF_LCDReadReg(handle, &status); }))
			break;
		std::this_thread::sleep_for(interval);
	}
	Summarize(trips);
	return trips;
}

OpenCycles MeasureOpens(uint32_t board, std::chrono::milliseconds duration, std::chrono::milliseconds interval)
{
	OpenCycles cycles;
	const auto end = Clock::now() + duration;
	// The planned start is tested, not the clock: 1000 ms at every 300 ms gives four cycles, and
	// late ones run back to back. The interval must be above zero for the loop to end.
	for (auto next = Clock::now(); next < end; next += interval) {
		std::this_thread::sleep_until(next);
		BRT_HANDLE handle = 0;
		Timed(cycles.opens, [&] {
			// BRT_Open returns a handle, not a result code, so 0 is mapped to an error that Timed
			// can count.
			handle = BRT_Open(board);
			return handle != 0 ? 0 : BRT_ERROR_NO_DEVICE;
		});
		if (handle == 0)
			continue;
		Timed(cycles.held, [&] { return BRT_Initialize(handle); });
		Timed(cycles.held, [&] { return BRT_Close(handle); });
	}
	Summarize(cycles.opens);
	Summarize(cycles.held);
	return cycles;
}

void Summarize(RoundTrips &trips)
{
	// Sorts a copy, because samplesUs keeps the order of the calls.
	std::vector<double> sorted = trips.samplesUs;
	std::sort(sorted.begin(), sorted.end());
	trips.medianUs = Percentile(sorted, 0.5);
	trips.p99Us = Percentile(sorted, 0.99);
	trips.worstUs = sorted.empty() ? 0 : sorted.back();
}

std::string Describe(const RoundTrips &trips)
{
	char text[200];
	std::snprintf(text, sizeof text, "calls=%zu failed=%zu median_us=%.0f p99_us=%.0f worst_us=%.0f", trips.calls, trips.failed,
	              trips.medianUs, trips.p99Us, trips.worstUs);
	std::string out = text;
	if (trips.failed)
		out += std::string(" first_failure=") + BRT_ErrorName(trips.firstFailure);
	return out;
}

} // namespace board_testing
