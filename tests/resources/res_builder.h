// Small compiled resource files made by hand, and the files the build made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The bytes of a file; empty when it cannot be read.
Bytes ReadFileBytes(const std::string &path);

// Little-endian pieces of resource data.
struct Data {
	Bytes bytes;
	Data &U8(std::uint8_t v);
	Data &U16(std::uint16_t v);
	Data &U32(std::uint32_t v);
	Data &Text(const std::u16string &text); // with its terminating zero
	Data &Ordinal(std::uint16_t id);        // 0xFFFF, id
	Data &Align4();
};

// A .res file: the leading empty entry, then one entry per Add.
class ResBuilder {
public:
	ResBuilder();
	ResBuilder &Add(std::uint16_t type, std::uint16_t name, const Bytes &data, std::uint16_t language = 0x0411);
	ResBuilder &AddNamed(std::uint16_t type, const std::u16string &name, const Bytes &data);
	const Bytes &bytes() const { return m_file.bytes; }

private:
	void Entry(const Bytes &typeAndName, const Bytes &data, std::uint16_t language);
	Data m_file;
};
