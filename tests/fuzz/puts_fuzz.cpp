// ATF_LCDPuts with any byte string, against the recording board library:
// exactly one user command 7 whose length (both places) is the string's
// length cut at 256, and whose block is that many bytes of the string.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz_check.h"
#include "lcd_api.h"
#include "recorder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
	using brantor_double::Op;
	auto &recorder = brantor_double::Recorder::Instance();
	recorder.Reset();
	// The caller's string: the input, zero-terminated (an inner zero ends it early).
	const std::string text(reinterpret_cast<const char *>(data), size);
	const std::size_t sent = std::min<std::size_t>(strnlen(text.c_str(), size), 256);

	FUZZ_CHECK(ATF_LCDPuts(0x00C0FFEE, text.c_str()) == 0);

	FUZZ_CHECK(recorder.Calls().size() == 1);
	const brantor_double::Call &call = recorder.Calls()[0];
	FUZZ_CHECK(call.op == Op::ATFUserCommand);
	FUZZ_CHECK(call.handle == 0x00C0FFEE);
	FUZZ_CHECK(call.code == 7);
	FUZZ_CHECK(call.param1 == sent && call.length == sent && call.param2 == 0);
	FUZZ_CHECK(!call.dataNull);
	FUZZ_CHECK(call.data.size() == sent);
	FUZZ_CHECK(std::equal(call.data.begin(), call.data.end(), data));
	return 0;
}
