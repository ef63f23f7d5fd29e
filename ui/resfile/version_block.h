// The version block (RT_VERSION, VS_VERSIONINFO): fixed file information,
// string tables by language ("041104B0") and the translations. It is a tree
// of nodes, each its length, value length, type, key, value and children.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace afxres {

struct VersionInfo {
	std::array<std::uint16_t, 4> fileVersion{}; // 1, 0, 0, 1
	std::array<std::uint16_t, 4> productVersion{};
	std::uint32_t fileFlagsMask = 0;
	std::uint32_t fileFlags = 0;
	std::uint32_t fileOS = 0;
	std::uint32_t fileType = 0;
	std::uint32_t fileSubtype = 0;

	struct StringTable {
		std::string language;                                    // e.g. "041104B0": language and code page in hex
		std::vector<std::pair<std::string, std::string>> values; // UTF-8, in block order
	};
	std::vector<StringTable> stringTables;
	std::vector<std::pair<std::uint16_t, std::uint16_t>> translations; // language, code page

	// The value of key in the table of language; nullptr when absent.
	const std::string *Value(const std::string &language, const std::string &key) const;
};

// Throws FormatError.
VersionInfo ReadVersionBlock(std::span<const std::uint8_t> data);

} // namespace afxres
