// The container of compiled resources (.res, as resource compilers write it):
// a leading empty entry, then one entry per resource, each a header (data
// size, header size, type, name, language...) and its data, on 4-byte bounds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace afxres {

// A resource type or name: a number, or a string.
struct ResourceName {
	bool numeric = true;
	std::uint16_t id = 0;
	std::string text; // UTF-8, when not numeric

	std::string Describe() const; // "102" or "\"NAME\""
};

struct RawResource {
	ResourceName type;
	ResourceName name;
	std::uint16_t language = 0;
	std::span<const std::uint8_t> data; // a view into the file's bytes
};

// Resource types that the dialog library reads.
enum ResourceType : std::uint16_t {
	kTypeIcon = 3,
	kTypeDialog = 5,
	kTypeString = 6,
	kTypeGroupIcon = 14,
	kTypeVersion = 16,
};

class ByteReader;

// A name as files and templates store it: 0xFFFF and a number, or a
// zero-terminated string (empty when the first unit is the zero).
ResourceName ReadNameOrOrdinal(ByteReader &in);

// Every entry after the leading empty one, in file order. Throws FormatError.
std::vector<RawResource> ReadResFile(std::span<const std::uint8_t> bytes);

} // namespace afxres
