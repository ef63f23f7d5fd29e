// Test helper: calls ATF_LCDAttach once against the recording Brantor.dll
// and prints what happened, for tests that run it from directories of their
// choosing. Output: "result=<code>", then "download=<path>" for each
// BRT_ATFDownload the library made.
#include <cstdio>

#include "lcd_api.h"
#include "recorder.h"

int main()
{
	const int32_t result = ATF_LCDAttach(1);
	std::printf("result=%d\n", static_cast<int>(result));
	for (const auto &call : brantor_double::Recorder::Instance().CallsOf(brantor_double::Op::ATFDownload))
		std::printf("download=%s\n", call.path.c_str());
	return 0;
}
