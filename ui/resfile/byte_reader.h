// Bounds-checked little-endian reading of one block of bytes. Every read that
// would pass the end throws FormatError naming the block and the offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "resfile/format_error.h"

namespace afxres {

class ByteReader {
public:
	// what: the block's name in error messages, e.g. "dialog 102".
	ByteReader(std::span<const std::uint8_t> bytes, std::string what) : m_bytes(bytes), m_what(std::move(what)) {}

	std::size_t Offset() const { return m_offset; }
	std::size_t Size() const { return m_bytes.size(); }
	std::size_t Remaining() const { return m_bytes.size() - m_offset; }
	bool AtEnd() const { return m_offset == m_bytes.size(); }
	const std::string &What() const { return m_what; }

	std::uint8_t U8() { return Take(1)[0]; }
	std::uint16_t U16()
	{
		const auto b = Take(2);
		return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
	}
	std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
	std::uint32_t U32()
	{
		const auto b = Take(4);
		return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
		       (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
	}
	std::span<const std::uint8_t> Bytes(std::size_t count) { return Take(count); }

	// Skips to the next multiple of four from the block's start; the padding
	// may be missing at the very end of the block.
	void AlignTo4()
	{
		const std::size_t aligned = (m_offset + 3) & ~std::size_t{3};
		m_offset = aligned > m_bytes.size() ? m_bytes.size() : aligned;
	}
	void Seek(std::size_t offset)
	{
		if (offset > m_bytes.size())
			Fail("offset " + std::to_string(offset) + " lies past the end");
		m_offset = offset;
	}

	[[noreturn]] void Fail(const std::string &message) const
	{
		throw FormatError(m_what + ": " + message + " (at byte " + std::to_string(m_offset) + " of " +
		                  std::to_string(m_bytes.size()) + ")");
	}

private:
	std::span<const std::uint8_t> Take(std::size_t count)
	{
		if (count > Remaining())
			Fail("truncated, " + std::to_string(count) + " more bytes needed");
		const auto taken = m_bytes.subspan(m_offset, count);
		m_offset += count;
		return taken;
	}

	std::span<const std::uint8_t> m_bytes;
	std::string m_what;
	std::size_t m_offset = 0;
};

} // namespace afxres
