// BRANTOR_DEBUG=1 in the environment: each call of the board library writes
// one line to stderr, the call with its arguments, its result and the time
// it took, as
//     brantor: BRT_ATFUserCommand(handle=1, code=3, param1=0, param2=0, length=5) = 0 (BRT_SUCCESS) in 0.412 ms
// Without it a call only tests one flag, read once per process.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <type_traits>

namespace brantor {

// True when BRANTOR_DEBUG is "1" in the environment the process started with.
bool CallLogOn();

// The result as the line shows it: the code and its name, or the handle.
std::string DescribeResult(int32_t code);
std::string DescribeHandle(uint32_t handle);
// `text` in double quotes, with control characters and quotes escaped, so
// that the line stays one line whatever a caller passes.
std::string Quoted(const char *text);
// The first bytes of a block in hex ("48 45 4C 4C 4F"), "..." after 16.
std::string HexBytes(const void *data, uint32_t length);

void WriteCallLine(const char *call, const std::string &arguments, const std::string &result,
                   std::chrono::steady_clock::duration took);

// Runs `body`; with the log on, writes its line. `arguments` gives the
// arguments' text and runs only then.
template <class Body, class Arguments>
auto LogCall(const char *call, Arguments &&arguments, Body &&body)
{
	if (!CallLogOn())
		return body();
	const std::string text = arguments();
	const auto start = std::chrono::steady_clock::now();
	const auto result = body();
	const auto took = std::chrono::steady_clock::now() - start;
	if constexpr (std::is_same_v<decltype(result), const uint32_t>)
		WriteCallLine(call, text, DescribeHandle(result), took);
	else
		WriteCallLine(call, text, DescribeResult(result), took);
	return result;
}

} // namespace brantor
