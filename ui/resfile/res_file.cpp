/*
 * Splits a compiled resource file into entries, each a type, name, language and view of its data.
 * One reader steps through the whole file, while a second, confined to the current entry's header,
 * decodes the fields. The views borrow the caller's bytes, so those must outlive the returned
 * entries.
 */
#include "resfile/res_file.h"

#include "resfile/byte_reader.h"
#include "resfile/utf16.h"

namespace afxres {
namespace {

constexpr std::size_t kMinHeaderSize = 32; // sizes, two ordinals, and 16 bytes of fields

ResourceName ReadName(ByteReader &in)
{
	ResourceName name = ReadNameOrOrdinal(in);
	if (!name.numeric && name.text.empty())
		in.Fail("empty resource name");
	return name;
}

RawResource ReadEntry(ByteReader &file, std::span<const std::uint8_t> bytes)
{
	const std::size_t start = file.Offset();
	const std::uint32_t dataSize = file.U32();
	const std::uint32_t headerSize = file.U32();
	if (headerSize < kMinHeaderSize || headerSize % 4 != 0)
		file.Fail("entry header size " + std::to_string(headerSize) + " is not a multiple of 4 from 32 up");
	// Both checks compare with the bytes left instead of adding sizes, so a huge size cannot wrap
	// round. The second needs the first to have passed, or its subtraction would wrap.
	if (headerSize > bytes.size() - start)
		file.Fail("entry header runs past the end of the file");
	if (dataSize > bytes.size() - start - headerSize)
		file.Fail("entry data runs past the end of the file");

	ByteReader header(bytes.subspan(start, headerSize), "resource entry at byte " + std::to_string(start));
	header.Seek(8);
	RawResource resource;
	resource.type = ReadName(header);
	resource.name = ReadName(header);
	// A type number (4 bytes) and the name "AB" (6 bytes) end at 18, so the fixed fields start at
	// 20.
	header.AlignTo4();
	header.U32(); // data version
	header.U16(); // memory flags
	resource.language = header.U16();
	header.U32(); // version
	header.U32(); // characteristics
	resource.data = bytes.subspan(start + headerSize, dataSize);
	file.Seek(start + headerSize + dataSize);
	file.AlignTo4();
	return resource;
}

} // namespace

ResourceName ReadNameOrOrdinal(ByteReader &in)
{
	ResourceName name;
	const std::uint16_t first = in.U16();
	if (first == 0xFFFF) {
		name.id = in.U16();
		return name;
	}
	name.numeric = false;
	Utf16Decoder text(in);
	// The first unit was already taken for the 0xFFFF test, so it is fed in here rather than read
	// again.
	for (std::uint16_t unit = first; unit != 0; unit = in.U16())
		text.Add(unit);
	name.text = text.Finish();
	return name;
}

std::string ResourceName::Describe() const { return numeric ? std::to_string(id) : "\"" + text + "\""; }

std::vector<RawResource> ReadResFile(std::span<const std::uint8_t> bytes)
{
	ByteReader file(bytes, "compiled resources");
	if (bytes.size() < kMinHeaderSize)
		file.Fail("too short for a compiled resource file");
	const RawResource leading = ReadEntry(file, bytes);
	if (!leading.data.empty() || !leading.type.numeric || leading.type.id != 0 || !leading.name.numeric || leading.name.id != 0)
		throw FormatError("compiled resources: not a 32-bit resource file (the leading empty entry is missing)");
	std::vector<RawResource> resources;
	while (!file.AtEnd())
		resources.push_back(ReadEntry(file, bytes));
	return resources;
}

} // namespace afxres
