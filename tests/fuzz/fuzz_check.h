// A property every fuzz input must keep. A broken one aborts, so that
// libFuzzer saves the input and the replay test fails on it.
#pragma once

#include <cstdio>
#include <cstdlib>

#define FUZZ_CHECK(condition)                                                                                                    \
	do {                                                                                                                         \
		if (!(condition)) {                                                                                                      \
			std::fprintf(stderr, "%s:%d: property broken: %s\n", __FILE__, __LINE__, #condition);                                \
			std::abort();                                                                                                        \
		}                                                                                                                        \
	} while (0)
