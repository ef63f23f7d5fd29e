// The fastest of a benchmark's repetitions, as a statistic for
// ComputeStatistics: noise on a shared machine only ever adds time, so the
// minimum is the steadiest figure to compare.
#pragma once

#include <algorithm>
#include <vector>

inline double Fastest(const std::vector<double> &values)
{
	return values.empty() ? 0.0 : *std::min_element(values.begin(), values.end());
}
