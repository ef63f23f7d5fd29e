// Shared by both benchmark programs: time since the launcher's timestamp and
// resident memory, printed once at the first paint.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

inline long long MonotonicNs()
{
	timespec ts{};
	clock_gettime(CLOCK_MONOTONIC, &ts);
	return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

// VmRSS of this process in KiB.
inline long ResidentKiB()
{
	FILE *f = std::fopen("/proc/self/status", "r");
	if (!f)
		return -1;
	char line[256];
	long kib = -1;
	while (std::fgets(line, sizeof line, f)) {
		if (std::strncmp(line, "VmRSS:", 6) == 0)
			kib = std::strtol(line + 6, nullptr, 10);
	}
	std::fclose(f);
	return kib;
}

// BENCH_LAUNCH_NS: CLOCK_MONOTONIC when the launcher started the process.
inline void ReportFirstPaint()
{
	const char *launch = std::getenv("BENCH_LAUNCH_NS");
	const long long start = launch ? std::atoll(launch) : 0;
	std::printf("first_paint_us=%lld rss_kib=%ld\n", (MonotonicNs() - start) / 1000, ResidentKiB());
	std::fflush(stdout);
}
