// UTF-16LE as resource files store text, read into UTF-8.
#pragma once

#include <cstdint>
#include <string>

#include "resfile/byte_reader.h"

namespace afxres {

// Appends code unit sequences to UTF-8; refuses unpaired surrogates.
class Utf16Decoder {
public:
	explicit Utf16Decoder(const ByteReader &where) : m_where(where) {}
	void Add(std::uint16_t unit);
	// The text so far; refuses a pending high surrogate.
	std::string Finish();

private:
	void Append(std::uint32_t codePoint);

	const ByteReader &m_where;
	std::string m_text;
	std::uint16_t m_high = 0;
};

// A zero-terminated string (the terminator is read, not kept).
std::string ReadZeroTerminated(ByteReader &in);
// count code units; a zero among them is refused.
std::string ReadCounted(ByteReader &in, std::size_t count);

} // namespace afxres
