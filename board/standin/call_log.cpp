/*
 * Turns the arguments and results of library calls into text and writes each line to stderr.
 * LogCall in the header asks CallLogOn first and, with the log off, runs the call without building
 * any text.
 */
#include "call_log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "brantor.h"

namespace brantor {

bool CallLogOn()
{
	// Set once, even when several threads get here first; changing the variable later has no
	// effect. Only the exact text 1 counts, so "true" leaves the log off.
	static const bool on = [] {
		const char *value = std::getenv("BRANTOR_DEBUG");
		return value != nullptr && std::strcmp(value, "1") == 0;
	}();
	return on;
}

std::string DescribeResult(int32_t code) { return std::to_string(code) + " (" + BRT_ErrorName(code) + ")"; }

std::string DescribeHandle(uint32_t handle)
{
	return handle != 0 ? std::to_string(handle) : "0 (no board, or another program holds it)";
}

std::string Quoted(const char *text)
{
	if (text == nullptr)
		return "NULL";
	std::string quoted = "\"";
	// Unsigned, so that bytes from 0x80 up are not negative and taken for control characters:
	// UTF-8 passes unescaped, while a newline becomes \x0A.
	for (const unsigned char c : std::string_view(text)) {
		if (c < 0x20 || c == 0x7F || c == '"' || c == '\\') {
			char escaped[8];
			std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
			quoted += escaped;
		} else {
			quoted += static_cast<char>(c);
		}
	}
	return quoted + "\"";
}

std::string HexBytes(const void *data, uint32_t length)
{
	if (data == nullptr)
		return "NULL";
	constexpr uint32_t kShown = 16;
	const auto *bytes = static_cast<const unsigned char *>(data);
	std::string hex;
	for (uint32_t i = 0; i < length && i < kShown; ++i) {
		char byte[4];
		std::snprintf(byte, sizeof byte, "%02X", bytes[i]);
		hex += (i ? " " : "") + std::string(byte);
	}
	return length > kShown ? hex + " ..." : hex;
}

void WriteCallLine(const char *call, const std::string &arguments, const std::string &result,
                   std::chrono::steady_clock::duration took)
{
	const double ms = std::chrono::duration<double, std::milli>(took).count();
	// One write per line, so that lines of different threads do not mix.
	std::fprintf(stderr, "brantor: %s(%s) = %s in %.3f ms\n", call, arguments.c_str(), result.c_str(), ms);
}

} // namespace brantor
