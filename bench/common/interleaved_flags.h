// The flags the side-by-side benchmarks start with: repetitions of every
// benchmark interleaved, so that drift of the machine hits every side
// alike, and only the aggregates reported. Flags on the command line come
// later and win.
#pragma once

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

inline void InitializeInterleaved(int argc, char **argv, int repetitions, double minSeconds)
{
	std::vector<std::string> defaults{"--benchmark_repetitions=" + std::to_string(repetitions),
	                                  "--benchmark_min_time=" + std::to_string(minSeconds),
	                                  "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true"};
	std::vector<char *> args{argv[0]};
	for (std::string &flag : defaults)
		args.push_back(flag.data());
	args.insert(args.end(), argv + 1, argv + argc);
	int count = static_cast<int>(args.size());
	benchmark::Initialize(&count, args.data());
}
