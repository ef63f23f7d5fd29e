/*
 * Puts together .res files in memory for tests: Data appends little-endian values to a byte
 * vector, and ResBuilder uses it to lay out one aligned entry after another.
 */
#include "res_builder.h"

#include <fstream>
#include <iterator>

Bytes ReadFileBytes(const std::string &path)
{
	std::ifstream in(path, std::ios::binary);
	return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Data &Data::U8(std::uint8_t v)
{
	bytes.push_back(v);
	return *this;
}
Data &Data::U16(std::uint16_t v) { return U8(static_cast<std::uint8_t>(v)).U8(static_cast<std::uint8_t>(v >> 8)); }
Data &Data::U32(std::uint32_t v) { return U16(static_cast<std::uint16_t>(v)).U16(static_cast<std::uint16_t>(v >> 16)); }
Data &Data::Text(const std::u16string &text)
{
	for (char16_t c : text)
		U16(c);
	return U16(0);
}
Data &Data::Ordinal(std::uint16_t id) { return U16(0xFFFF).U16(id); }
Data &Data::Align4()
{
	while (bytes.size() % 4)
		U8(0);
	return *this;
}

ResBuilder::ResBuilder() { Entry(Data().Ordinal(0).Ordinal(0).bytes, {}, 0); }

ResBuilder &ResBuilder::Add(std::uint16_t type, std::uint16_t name, const Bytes &data, std::uint16_t language)
{
	Entry(Data().Ordinal(type).Ordinal(name).bytes, data, language);
	return *this;
}

ResBuilder &ResBuilder::AddNamed(std::uint16_t type, const std::u16string &name, const Bytes &data)
{
	Entry(Data().Ordinal(type).Text(name).bytes, data, 0x0411);
	return *this;
}

void ResBuilder::Entry(const Bytes &typeAndName, const Bytes &data, std::uint16_t language)
{
	Data header;
	header.bytes = typeAndName;
	header.Align4().U32(0).U16(0x1030).U16(language).U32(0).U32(0);
	// The header size counts the two size fields themselves, hence the 8. With two ordinals the
	// header is 8 + 16 bytes, so 32 is written. The data size leaves out the padding that follows.
	// As each entry ends on a multiple of 4, aligning the header on its own also aligns it in the
	// file.
	m_file.U32(static_cast<std::uint32_t>(data.size())).U32(static_cast<std::uint32_t>(header.bytes.size() + 8));
	m_file.bytes.insert(m_file.bytes.end(), header.bytes.begin(), header.bytes.end());
	m_file.bytes.insert(m_file.bytes.end(), data.begin(), data.end());
	m_file.Align4();
}
