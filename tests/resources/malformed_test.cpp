// Malformed compiled resources are refused with a message that says what is
// wrong; nothing is read past the end of any block.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "res_builder.h"
#include "resfile/compiled_resources.h"
#include "resfile/format_error.h"

namespace {

// Reads bytes; the FormatError's message, or "" when they were accepted.
std::string Refusal(const Bytes &bytes)
{
	// Only FormatError counts as a refusal. An exception of another type leaves this function and
	// fails the test.
	try {
		afxres::ReadCompiledResources(bytes);
	} catch (const afxres::FormatError &error) {
		return error.what();
	}
	return "";
}

// A plain dialog template with one control of class cls.
Bytes Dialog(std::uint16_t cls, std::uint16_t controls = 1, bool menu = false)
{
	// controls sets only the count in the header; one control is written whatever it says, so a
	// count of 2 describes a control that is not there.
	Data d;
	d.U32(WS_POPUP).U32(0).U16(controls).U16(0).U16(0).U16(100).U16(50);
	// A menu given by number is the marker 0xFFFF followed by the number; a single 0 means no
	// menu.
	if (menu)
		d.U16(0xFFFF).U16(3);
	else
		d.U16(0);
	d.U16(0).Text(u"T");
	// Each control starts on a 4-byte boundary, so the padding depends on the title before it. The
	// last 0 says that no extra data follows.
	d.Align4().U32(WS_CHILD | WS_VISIBLE).U32(0).U16(1).U16(2).U16(30).U16(10).U16(1).Ordinal(cls).Text(u"x").U16(0);
	return d.bytes;
}

// A string block whose 16 entries are empty but the first, text; with a
// length other than the text's, just that one entry.
Bytes Strings(const std::u16string &text, int length = -1)
{
	// An entry is a length in UTF-16 units and then the text, with no terminator. If length is
	// given, the other 15 entries are left out, so a length of 400 runs past the end of the block.
	Data d;
	d.U16(static_cast<std::uint16_t>(length < 0 ? text.size() : static_cast<std::size_t>(length)));
	for (char16_t c : text)
		d.U16(c);
	for (int i = 1; i < 16 && length < 0; ++i)
		d.U16(0);
	return d.bytes;
}

// An icon group of one width x width image, id 1.
Bytes Group(std::uint8_t width)
{
	// The image is found by the id at the end, 1, so a resource of type 3 with id 1 has to go with
	// it.
	return Data().U16(0).U16(1).U16(1).U8(width).U8(width).U8(16).U8(0).U16(1).U16(4).U32(0).U16(1).bytes;
}

// A width x width bitmap with bits per pixel, colours palette entries (0: all), every pixel index.
Bytes Bitmap(int width, std::uint16_t bits, std::uint32_t colours = 0, std::uint8_t index = 0)
{
	Data d;
	// The height field is twice the width because an icon image holds two bitmaps, colours first
	// and then the mask.
	d.U32(40).U32(static_cast<std::uint32_t>(width)).U32(static_cast<std::uint32_t>(2 * width)).U16(1).U16(bits);
	d.U32(0).U32(0).U32(0).U32(0).U32(colours).U32(0);
	for (std::uint32_t i = 0; i < (colours ? colours : 1u << bits); ++i)
		d.U32(0x00FF00);
	// Rows are padded to 32 bits: 16 pixels of 4 bits give (64 + 31) / 32 * 4 = 8 bytes.
	const std::size_t xorStride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
	// At 4 bits a byte holds two pixels, so index 5 becomes 0x55. At other depths the byte is all
	// ones or all zeros.
	const std::uint8_t packed = bits == 4 ? static_cast<std::uint8_t>(index << 4 | index) : index ? 0xFF : 0;
	for (std::size_t i = 0; i < xorStride * static_cast<std::size_t>(width); ++i)
		d.U8(packed);
	// The mask has one bit per pixel and the same padding, so a 16-pixel row takes 4 bytes.
	for (int i = 0; i < (width + 31) / 32 * 4 * width; ++i)
		d.U8(0);
	return d.bytes;
}

// One node of a version block.
Bytes Node(const std::u16string &key, std::uint16_t type, const Bytes &value, const Bytes &children, std::uint16_t valueLength,
           int length = -1)
{
	Data d;
	// The first word is the node's length. It is 0 for now and is filled in below, once the value
	// and the children are in place.
	d.U16(0).U16(valueLength).U16(type).Text(key).Align4();
	d.bytes.insert(d.bytes.end(), value.begin(), value.end());
	d.Align4();
	d.bytes.insert(d.bytes.end(), children.begin(), children.end());
	// A length passed in replaces the true one, so a node can claim more bytes than it has. It is
	// stored low byte first.
	const std::size_t size = length < 0 ? d.bytes.size() : static_cast<std::size_t>(length);
	d.bytes[0] = static_cast<std::uint8_t>(size);
	d.bytes[1] = static_cast<std::uint8_t>(size >> 8);
	return d.bytes;
}

Bytes FixedInfo(std::uint32_t signature)
{
	// The signature and 12 zero words make 13 * 4 = 52 bytes, the value length that Version()
	// gives its root node.
	Data d;
	d.U32(signature);
	for (int i = 0; i < 12; ++i)
		d.U32(0);
	return d.bytes;
}

Bytes Version(const std::u16string &rootKey, std::uint32_t signature, int childLength = -1)
{
	// Built from the inside out, because each node holds its children's bytes. childLength reaches
	// only the innermost node, so its parents keep true lengths. The value length 2 counts the
	// character and its terminator.
	const Bytes value = Data().Text(u"1").bytes;
	const Bytes string = Node(u"FileVersion", 1, value, {}, 2, childLength);
	const Bytes table = Node(u"041104B0", 1, {}, string, 0);
	const Bytes info = Node(u"StringFileInfo", 1, {}, table, 0);
	return Node(rootKey, 0, FixedInfo(signature), info, 52);
}

Bytes Res(std::uint16_t type, const Bytes &data) { return ResBuilder().Add(type, 1, data).bytes(); }

struct Case {
	const char *what;
	std::function<Bytes()> file;
	const char *message; // a part of the refusal
};

// Each case breaks one thing in an otherwise readable file, so the expected message can come only
// from that fault. Types 5, 6, 3, 14 and 16 are dialogs, string blocks, icon images, icon groups
// and version blocks.
const Case kCases[] = {
    {"empty file", [] { return Bytes{}; }, "too short"},
    {"zero header size", [] { return Bytes(32, 0); }, "header size 0"},
    {"no leading empty entry",
     [] {
	     Bytes b = ResBuilder().Add(5, 1, Dialog(0x80)).bytes();
	     // Removes the 32-byte empty entry that starts a compiled resource file, so the dialog
	     // comes first.
	     b.erase(b.begin(), b.begin() + 32);
	     return b;
     },
     "leading empty entry"},
    {"data past the end",
     [] {
	     Bytes b = Res(5, Dialog(0x80));
	     // Byte 32 is the low byte of the first real entry's data size. 0xFF makes it claim 255
	     // bytes, more than the file has left.
	     b[32] = 0xFF;
	     return b;
     },
     "data runs past the end"},
    {"truncated entry header",
     [] {
	     Bytes b = ResBuilder().bytes();
	     Data d;
	     // The header claims 64 bytes, but the file ends after the two sizes and the type.
	     d.U32(0).U32(64).Ordinal(5);
	     b.insert(b.end(), d.bytes.begin(), d.bytes.end());
	     return b;
     },
     "header runs past the end"},
    {"named dialog", [] { return ResBuilder().AddNamed(5, u"MAIN", Dialog(0x80)).bytes(); }, "only numeric ids"},
    {"list box in a dialog", [] { return Res(5, Dialog(0x83)); }, "control class 131 is not supported"},
    {"dialog with a menu", [] { return Res(5, Dialog(0x80, 1, true)); }, "menu"},
    {"dialog missing a control", [] { return Res(5, Dialog(0x80, 2)); }, "control 2 of dialog 1: truncated"},
    {"string block 0", [] { return ResBuilder().Add(6, 0, Strings(u"a")).bytes(); }, "from 1 to 4096"},
    {"unpaired surrogate", [] { return Res(6, Strings(u"a\xD800z")); }, "unpaired UTF-16 surrogate"},
    {"zero inside a string", [] { return Res(6, Strings(std::u16string(u"a\0b", 3))); }, "zero character"},
    {"string longer than its block", [] { return Res(6, Strings(u"abc", 400)); }, "string 0 in string block 1: truncated"},
    {"icon group without its image", [] { return Res(14, Group(16)); }, "image 1: missing"},
    {"8-bit icon image", [] { return ResBuilder().Add(3, 1, Bitmap(16, 8)).Add(14, 1, Group(16)).bytes(); }, "8 bits per pixel"},
    {"icon image of another size", [] { return ResBuilder().Add(3, 1, Bitmap(16, 4)).Add(14, 1, Group(32)).bytes(); },
     "the group gives 32 x 32, the image is 16 x 16"},
    {"pixel outside the palette", [] { return ResBuilder().Add(3, 1, Bitmap(16, 4, 2, 5)).Add(14, 1, Group(16)).bytes(); },
     "uses colour 5 of 2"},
    {"truncated icon image",
     [] {
	     Bytes image = Bitmap(32, 4);
	     // One missing byte at the end of the mask is enough to make the image truncated.
	     image.resize(image.size() - 1);
	     return ResBuilder().Add(3, 1, image).Add(14, 1, Group(32)).bytes();
     },
     "truncated"},
    {"version block of another root", [] { return Res(16, Version(u"VS_VERSION", 0xFEEF04BD)); }, "not \"VS_VERSION_INFO\""},
    {"fixed file information unsigned", [] { return Res(16, Version(u"VS_VERSION_INFO", 0)); }, "signature"},
    {"version node longer than its parent", [] { return Res(16, Version(u"VS_VERSION_INFO", 0xFEEF04BD, 400)); }, "does not fit"},
};

TEST(MalformedResources, RefusedWithWhatIsWrong)
{
	for (const Case &c : kCases) {
		const std::string refusal = Refusal(c.file());
		// An accepted file gives "", in which no message can be found, so it fails here too.
		EXPECT_NE(refusal.find(c.message), std::string::npos) << c.what << ": \"" << refusal << "\"";
	}
}

TEST(MalformedResources, WellFormedHandMadeFileIsRead)
{
	const Bytes file = ResBuilder()
	                       .Add(5, 7, Dialog(0x80))
	                       .Add(6, 2, Strings(u"ﾃｽﾄ"))
	                       .Add(3, 1, Bitmap(16, 4, 0, 9))
	                       .Add(14, 1, Group(16))
	                       .Add(16, 1, Version(u"VS_VERSION_INFO", 0xFEEF04BD))
	                       .Add(24, 1, Data().U32(0).bytes) // a manifest: passed over
	                       .bytes();
	const auto read = afxres::ReadCompiledResources(file);
	ASSERT_EQ(read->dialogs.size(), 1u);
	EXPECT_EQ(std::string(read->dialogs[0].controls.at(0).text), "x");
	ASSERT_EQ(read->strings.size(), 1u);
	// Block n holds the ids from (n - 1) * 16, so block 2 starts at 16. Its 15 empty entries do
	// not count as strings.
	EXPECT_EQ(read->strings[0].id, 16u);
	EXPECT_EQ(std::string(read->strings[0].text), "ﾃｽﾄ");
	ASSERT_EQ(read->icons.size(), 1u);
	// 16 x 16 pixels, one character each, all with colour index 9.
	EXPECT_EQ(std::string(read->icons[0].images.at(0).pixels), std::string(256, '9'));
	ASSERT_TRUE(read->version);
	EXPECT_EQ(*read->version->Value("041104B0", "FileVersion"), "1");
}

// Offsets where a cut leaves whole entries: from each entry's end, with or
// without its padding, up to the next entry's start.
std::vector<std::size_t> WholeEntryLengths(const Bytes &file)
{
	std::vector<std::size_t> lengths;
	auto u32 = [&file](std::size_t at) {
		return static_cast<std::size_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
	};
	for (std::size_t at = 0; at < file.size();) {
		// An entry starts with its data size, then its header size, so its end is the sum of both
		// from its start. The file must be well formed, since the sizes are followed without a
		// check.
		const std::size_t end = at + u32(at + 4) + u32(at);
		// Rounds up to the next multiple of 4: an entry ending at 61 is followed by one at 64, and
		// cuts at 61, 62, 63 and 64 all leave it whole.
		at = (end + 3) & ~std::size_t{3};
		for (std::size_t length = end; length <= at; ++length)
			lengths.push_back(length);
	}
	return lengths;
}

TEST(MalformedResources, EveryCutOfTheProgramsFileIsRefusedUnlessItEndsAnEntry)
{
	const Bytes file = ReadFileBytes(ORBELIN_RES);
	// With an empty file the loop below would not run and the test would pass without checking a
	// cut.
	ASSERT_FALSE(file.empty()) << ORBELIN_RES;
	const std::vector<std::size_t> whole = WholeEntryLengths(file);
	for (std::size_t length = 0; length < file.size(); ++length) {
		// Length 0 is not in the list, since the first length is the end of the leading entry;
		// cutting everything away must be refused.
		const bool endsEntry = std::find(whole.begin(), whole.end(), length) != whole.end();
		const std::string refusal = Refusal(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length)));
		EXPECT_EQ(refusal.empty(), endsEntry) << "cut at " << length << ": " << refusal;
	}
}

} // namespace
