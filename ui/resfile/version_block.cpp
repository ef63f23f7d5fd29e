/*
 * Reads a version block by descending its tree of nodes. ReadNode checks one node's bounds and
 * splits it into key, value and children, the last two as views into the block; ForEachChild
 * repeats this until a children span is used up, and the callbacks fill one shared VersionInfo.
 * Children with unknown keys are passed over, but their own header, key and value bounds are still
 * checked.
 */
#include "resfile/version_block.h"

#include <algorithm>

#include "resfile/byte_reader.h"
#include "resfile/utf16.h"

namespace afxres {
namespace {

constexpr std::uint32_t kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::size_t kNodeHeaderSize = 6;

// One node, read from in's current offset; in ends up at the node's end.
struct Node {
	std::string key;
	std::uint16_t valueLength = 0;
	std::uint16_t type = 0;              // 1: text, 0: binary
	std::span<const std::uint8_t> value; // what lies between the key and the children
	std::span<const std::uint8_t> children;
};

Node ReadNode(ByteReader &in, std::span<const std::uint8_t> block)
{
	const std::size_t start = in.Offset();
	const std::uint16_t length = in.U16();
	if (length < kNodeHeaderSize || length > in.Size() - start)
		in.Fail("node length " + std::to_string(length) + " does not fit");
	// This reader stops at the node's end but starts where the block does, so its offsets and
	// alignment are those of the block.
	ByteReader node(block.subspan(0, start + length), in.What());
	node.Seek(start + 2);
	Node result;
	result.valueLength = node.U16();
	result.type = node.U16();
	if (result.type > 1)
		node.Fail("node type " + std::to_string(result.type) + " is neither text nor binary");
	result.key = ReadZeroTerminated(node);
	node.AlignTo4();
	// Text values count UTF-16 units, binary ones bytes; a value may also
	// run short of its count at the node's end (some compilers count the
	// terminator, others do not).
	const std::size_t valueBytes = result.type == 1 ? result.valueLength * std::size_t{2} : result.valueLength;
	if (result.type == 0 && valueBytes > node.Remaining())
		node.Fail("value of \"" + result.key + "\" does not fit");
	const std::size_t valueStart = node.Offset();
	// A text value that claims 5 units (10 bytes) with 8 bytes left gets 8. Binary values are not
	// shortened, as the check above has refused those that do not fit.
	const std::size_t valueEnd = valueStart + std::min(valueBytes, node.Remaining());
	result.value = block.subspan(valueStart, valueEnd - valueStart);
	node.Seek(valueEnd);
	node.AlignTo4();
	result.children = block.subspan(node.Offset(), start + length - node.Offset());
	// The stored length alone decides where the next node is looked for. It need not be a multiple
	// of 4: a node of 38 bytes at offset 0 is followed by one at 40.
	in.Seek(start + length);
	in.AlignTo4();
	return result;
}

// Calls visit(node) for each child node of a children block.
template <class Visit>
void ForEachChild(std::span<const std::uint8_t> children, const std::string &what, Visit visit)
{
	// The loop ends because ReadNode refuses lengths below 6, so each round moves forward.
	ByteReader in(children, what);
	while (!in.AtEnd())
		visit(ReadNode(in, children));
}

std::string TextValue(const Node &node, const std::string &what)
{
	ByteReader in(node.value, what + " \"" + node.key + "\"");
	if (node.type != 1)
		in.Fail("value is not text");
	Utf16Decoder text(in);
	// Stops at a zero or at the end of the value, so a count with or without the terminator gives
	// the same text. An empty value gives an empty string, and a single odd byte at the end is
	// ignored.
	while (in.Remaining() >= 2) {
		const std::uint16_t unit = in.U16();
		if (unit == 0)
			break;
		text.Add(unit);
	}
	return text.Finish();
}

void ReadFixedInfo(const Node &root, VersionInfo &info)
{
	ByteReader in(root.value, "version block");
	if (root.value.size() != kFixedInfoSize)
		in.Fail("fixed file information is not 52 bytes");
	if (in.U32() != kFixedInfoSignature)
		in.Fail("fixed file information lacks its signature");
	in.U32(); // structure version
	auto readVersion = [&in](std::array<std::uint16_t, 4> &version) {
		const std::uint32_t high = in.U32();
		const std::uint32_t low = in.U32();
		// The casts keep the low 16 bits: 0x00010002 in high gives 1 and 2 as the first two parts.
		version = {static_cast<std::uint16_t>(high >> 16), static_cast<std::uint16_t>(high),
		           static_cast<std::uint16_t>(low >> 16), static_cast<std::uint16_t>(low)};
	};
	readVersion(info.fileVersion);
	readVersion(info.productVersion);
	info.fileFlagsMask = in.U32();
	info.fileFlags = in.U32();
	info.fileOS = in.U32();
	info.fileType = in.U32();
	// The last 8 of the 52 bytes, the file date, are not kept.
	info.fileSubtype = in.U32();
}

void ReadStringFileInfo(const Node &node, VersionInfo &info)
{
	ForEachChild(node.children, "StringFileInfo", [&info](const Node &table) {
		VersionInfo::StringTable strings;
		strings.language = table.key;
		const std::string what = "string table " + table.key;
		ForEachChild(table.children, what,
		             [&](const Node &value) { strings.values.emplace_back(value.key, TextValue(value, what)); });
		info.stringTables.push_back(std::move(strings));
	});
}

void ReadVarFileInfo(const Node &node, VersionInfo &info)
{
	ForEachChild(node.children, "VarFileInfo", [&info](const Node &var) {
		if (var.key != "Translation")
			return;
		ByteReader in(var.value, "VarFileInfo \"Translation\"");
		if (var.value.size() % 4 != 0)
			in.Fail("not a list of language and code page pairs");
		while (!in.AtEnd()) {
			// Read in a statement of its own, because C++ does not fix the order in which function
			// arguments are evaluated; two reads in one call could swap the pair.
			const std::uint16_t language = in.U16();
			info.translations.emplace_back(language, in.U16());
		}
	});
}

} // namespace

// Compares both strings exactly, case included. If a key occurs twice, the first one wins. The
// pointer refers into stringTables and is good only while those tables stay unchanged.
const std::string *VersionInfo::Value(const std::string &language, const std::string &key) const
{
	for (const StringTable &table : stringTables) {
		if (table.language != language)
			continue;
		for (const auto &[name, value] : table.values) {
			if (name == key)
				return &value;
		}
	}
	return nullptr;
}

VersionInfo ReadVersionBlock(std::span<const std::uint8_t> data)
{
	ByteReader in(data, "version block");
	// Just one root node is read; bytes after it are ignored.
	const Node root = ReadNode(in, data);
	if (root.key != "VS_VERSION_INFO")
		in.Fail("root is \"" + root.key + "\", not \"VS_VERSION_INFO\"");
	VersionInfo info;
	ReadFixedInfo(root, info);
	ForEachChild(root.children, "version block", [&info](const Node &child) {
		if (child.key == "StringFileInfo")
			ReadStringFileInfo(child, info);
		else if (child.key == "VarFileInfo")
			ReadVarFileInfo(child, info);
	});
	return info;
}

} // namespace afxres
