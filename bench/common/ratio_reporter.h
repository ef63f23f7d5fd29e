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
	// `statistic`: the aggregate each benchmark stands by when it reports
	// one (by default the fastest repetition, registered as "min").
	explicit RatioReporter(std::string statistic = "min") : statistic_(std::move(statistic)) {}

	void ReportRuns(const std::vector<Run> &runs) override
	{
		ConsoleReporter::ReportRuns(runs);
		// Each benchmark stands by its aggregate of the chosen statistic; one
		// without aggregates by its fastest repetition seen.
		for (const Run &run : runs) {
			if (run.error_occurred)
				continue;
			const std::string name = run.run_name.str();
			const double time = run.GetAdjustedRealTime();
			if (run.run_type == Run::RT_Aggregate && run.aggregate_name == statistic_) {
				times_[name] = byFunction_[run.run_name.function_name] = time;
				for (const auto &[counter, value] : run.counters)
					counters_[run.run_name.function_name + "#" + counter] = value;
			} else if (run.run_type == Run::RT_Iteration && (!times_.count(name) || time < times_[name]))
				times_[name] = byFunction_[run.run_name.function_name] = time;
		}
	}

	// The time per iteration, in the benchmark's unit, of the benchmark
	// registered as `name` (whatever the run's name adds: real_time,
	// threads); 0 when it did not run.
	double Time(const std::string &name) const
	{
		const auto found = byFunction_.find(name);
		return found == byFunction_.end() ? 0.0 : found->second;
	}

	// A user counter of the benchmark registered as `name`, from the
	// aggregate of the chosen statistic; 0 when there is none.
	double Counter(const std::string &name, const std::string &counter) const
	{
		const auto found = counters_.find(name + "#" + counter);
		return found == counters_.end() ? 0.0 : found->second.value;
	}

	// Prints one line per pair: name, both times, ratio, target and a verdict
	// (none for a target of 0). Returns false when a ratio misses its target.
	bool PrintRatios(const std::vector<std::tuple<std::string, std::string, double>> &pairs) const
	{
		bool allMet = true;
		std::printf("\n%-44s %12s %12s %8s %8s\n", "ours / baseline", "ours", "baseline", "ratio", "target");
		for (const auto &[ours, baseline, target] : pairs) {
			const auto a = times_.find(ours), b = times_.find(baseline);
			if (a == times_.end() || b == times_.end() || b->second <= 0)
				continue;
			const double ratio = a->second / b->second;
			const bool met = target <= 0 || ratio <= target;
			allMet = allMet && met;
			std::printf("%-44s %12.2f %12.2f %8.3f", ours.c_str(), a->second, b->second, ratio);
			if (target > 0)
				std::printf(" %8.2f %s", target, met ? "ok" : "MISSED");
			std::printf("\n");
		}
		return allMet;
	}

private:
	std::string statistic_;
	std::map<std::string, double> times_;
	std::map<std::string, double> byFunction_;
	std::map<std::string, benchmark::Counter> counters_;
};
