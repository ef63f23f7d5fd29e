/*
 * Turns UTF-16 code units into UTF-8 with a decoder that the string readers feed one unit at a
 * time. A high surrogate is held back until its partner arrives, so units must come in order, and
 * Finish must come last to catch one left alone.
 */
#include "resfile/utf16.h"

namespace afxres {

void Utf16Decoder::Add(std::uint16_t unit)
{
	const bool high = unit >= 0xD800 && unit <= 0xDBFF;
	const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
	if (m_high) {
		if (!low)
			m_where.Fail("unpaired UTF-16 surrogate");
		// 0xD83D then 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
		Append(0x10000 + ((static_cast<std::uint32_t>(m_high) - 0xD800) << 10) + (unit - 0xDC00u));
		m_high = 0;
		return;
	}
	if (low)
		m_where.Fail("unpaired UTF-16 surrogate");
	if (high) {
		m_high = unit;
		return;
	}
	Append(unit);
}

std::string Utf16Decoder::Finish()
{
	if (m_high)
		m_where.Fail("unpaired UTF-16 surrogate");
	// The text is moved out, so a decoder serves for one string.
	return std::move(m_text);
}

void Utf16Decoder::Append(std::uint32_t c)
{
	if (c < 0x80) {
		m_text += static_cast<char>(c);
	} else if (c < 0x800) {
		// 0xE9 becomes the bytes 0xC3 0xA9.
		m_text += static_cast<char>(0xC0 | (c >> 6));
		m_text += static_cast<char>(0x80 | (c & 0x3F));
	} else if (c < 0x10000) {
		m_text += static_cast<char>(0xE0 | (c >> 12));
		m_text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		m_text += static_cast<char>(0x80 | (c & 0x3F));
	} else {
		m_text += static_cast<char>(0xF0 | (c >> 18));
		m_text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
		m_text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
		m_text += static_cast<char>(0x80 | (c & 0x3F));
	}
}

std::string ReadZeroTerminated(ByteReader &in)
{
	Utf16Decoder text(in);
	for (std::uint16_t unit = in.U16(); unit != 0; unit = in.U16())
		text.Add(unit);
	return text.Finish();
}

std::string ReadCounted(ByteReader &in, std::size_t count)
{
	Utf16Decoder text(in);
	for (std::size_t i = 0; i < count; ++i) {
		const std::uint16_t unit = in.U16();
		// Here the count ends the string, so a zero is no terminator.
		if (unit == 0)
			in.Fail("zero character inside a string");
		text.Add(unit);
	}
	return text.Finish();
}

} // namespace afxres
