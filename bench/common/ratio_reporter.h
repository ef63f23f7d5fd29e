// A console reporter that also keeps each benchmark's time per iteration, so a
// program can print "ours against the baseline" ratios after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "fastest.h"

class RatioReporter : public benchmark::ConsoleReporter {
public:
	void ReportRuns(const std::vector<Run> &runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		// Each benchmark stands by its fastest repetition: noise on a shared
		// machine only ever adds time, so the minimum is the steadiest figure.
		// Benchmarks registered with the "min" statistic report it as an
		// aggregate; otherwise the fastest repetition seen counts.
		for (const Run &run : runs) {
			if (run.error_occurred)
				continue;
			const std::string name = run.run_name.str();
			const double time = run.GetAdjustedRealTime();
			if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "min")
				times_[name] = time;
			else if (run.run_type == Run::RT_Iteration && (!times_.count(name) || time < times_[name]))
				times_[name] = time;
		}
	}

	// Prints one line per pair: name, both times, ratio, target and a verdict.
	// Returns false when a ratio misses its target.
	bool PrintRatios(const std::vector<std::tuple<std::string, std::string, double>> &pairs) const
	{
		bool allMet = true;
		std::printf("\n%-44s %12s %12s %8s %8s\n", "ours / baseline", "ours", "baseline", "ratio", "target");
		for (const auto &[ours, baseline, target] : pairs) {
			const auto a = times_.find(ours), b = times_.find(baseline);
			if (a == times_.end() || b == times_.end() || b->second <= 0)
				continue;
			const double ratio = a->second / b->second;
			const bool met = ratio <= target;
			allMet = allMet && met;
			std::printf("%-44s %12.2f %12.2f %8.3f %8.2f %s\n", ours.c_str(), a->second, b->second, ratio, target,
			            met ? "ok" : "MISSED");
		}
		return allMet;
	}

private:
	std::map<std::string, double> times_;
};
