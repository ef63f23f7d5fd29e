/*
 * Decodes one string table block into ids and UTF-8 texts, leaving out the empty slots.
 */
#include "resfile/string_block.h"

#include "resfile/byte_reader.h"
#include "resfile/utf16.h"

namespace afxres {

std::vector<std::pair<UINT, std::string>> ReadStringBlock(std::span<const std::uint8_t> data, std::uint16_t block)
{
	ByteReader in(data, "string block " + std::to_string(block));
	if (block == 0 || block > 4096)
		in.Fail("block numbers run from 1 to 4096");
	std::vector<std::pair<UINT, std::string>> strings;
	// Block 7 starts at id 96; block 4096 ends at 65535, the largest 16-bit id.
	const UINT first = (block - 1u) * 16u;
	for (UINT i = 0; i < 16; ++i) {
		const std::uint16_t length = in.U16();
		if (length == 0)
			continue;
		try {
			strings.emplace_back(first + i, ReadCounted(in, length));
		} catch (const FormatError &error) {
			// The string's id goes in front of the reader's own message.
			throw FormatError("string " + std::to_string(first + i) + " in " + error.what());
		}
	}
	return strings;
}

} // namespace afxres
