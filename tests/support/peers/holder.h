// A host holding a board as Orbelin does, timing every call it makes: the
// side that must stay served whatever other peers do.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "brantor.h"

namespace board_testing {

struct RoundTrips {
	std::size_t calls = 0;
	std::size_t failed = 0;
	int32_t firstFailure = 0; // the result code of the first failed call
	double medianUs = 0;
	double p99Us = 0;
	double worstUs = 0;
	std::vector<double> samplesUs; // every call's time, in the order made
};

// The statistics of `samplesUs` (median, 99th percentile, worst) filled in.
void Summarize(RoundTrips &trips);

// Opens board `board` and makes it ready as Orbelin does (module attached,
// display initialised and on). 0 with `why` set on failure.
BRT_HANDLE OpenAndAttach(uint32_t board, std::string &why);

// For `duration`: a clock tick (home, then 20 characters) every second and
// a status read every `interval` in between, each call timed. Stops at the
// first failure (the handle is dead then).
RoundTrips MeasureRoundTrips(BRT_HANDLE handle, std::chrono::milliseconds duration, std::chrono::microseconds interval);

// A host starting again and again, as Orbelin started anew would: the
// time of each BRT_Open, and of the calls made while holding the board.
struct OpenCycles {
	RoundTrips opens;
	RoundTrips held;
};

// For `duration`, every `interval`: BRT_Open of board `board`, then
// BRT_Initialize and BRT_Close, each timed; failures are counted, and the
// cycles go on.
OpenCycles MeasureOpens(uint32_t board, std::chrono::milliseconds duration, std::chrono::milliseconds interval);

// "calls=N failed=F median_us=M p99_us=P worst_us=W" (and "first_failure=NAME").
std::string Describe(const RoundTrips &trips);

} // namespace board_testing
