// Orbelin's compiled resource script, read back: both dialog templates with
// every position, size, style and text, the string table, the icon's two
// images and the version block.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "res_builder.h"
#include "resfile/compiled_resources.h"
#include "resfile/res_file.h"

namespace {

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// Rows are compared with the template by position, so they must stand in the same order as the
// controls in the script.
struct ExpectedControl {
	afxres::ControlKind kind;
	int id;
	const char *text; // nullptr: none; "*": any non-empty text
	int x, y, cx, cy;
	DWORD style;
	// Id of the icon that an Icon control shows, such as 128 in dialog 100; the other kinds hold
	// 0.
	UINT icon;
};

struct ExpectedDialog {
	UINT id;
	bool extended;
	int x, y, cx, cy;
	DWORD style, exStyle;
	const char *caption;
	int pointSize;
	// Dialog 102, an extended template, carries a weight of 400. The plain template of dialog 100
	// has no field for one, so 0 is expected there.
	int weight;
	std::vector<ExpectedControl> controls;
};

// The dialogs are looked up by id, so their order here is free. The ids must stay distinct,
// because the test relies on that to notice a dialog too many.
const ExpectedDialog kDialogs[] = {
    {102,
     true,
     0,
     0,
     155,
     73,
     WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     WS_EX_APPWINDOW,
     "Orbelin",
     9,
     400,
     {
         {afxres::ControlKind::DefPushButton, 1, "終了", 96, 52, 50, 14, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
         {afxres::ControlKind::Edit, 1000, nullptr, 8, 26, 108, 12, kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
         {afxres::ControlKind::PushButton, 1001, "表示", 120, 26, 26, 12, kChild | WS_TABSTOP, 0},
         {afxres::ControlKind::Text, -1, "半角文字を入力して「表示」を押してください。", 8, 6, 134, 12, kChild | WS_GROUP, 0},
     }},
    {100,
     false,
     0,
     0,
     235,
     55,
     WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
     0,
     "Orbelinのﾊﾞｰｼﾞｮﾝ情報",
     9,
     0,
     {
         {afxres::ControlKind::Icon, -1, nullptr, 11, 17, 20, 20, kChild | SS_ICON, 128},
         {afxres::ControlKind::Text, -1, "Orbelin Version 1.0", 40, 10, 119, 8, kChild | WS_GROUP | SS_NOPREFIX, 0},
         {afxres::ControlKind::Text, -1, "*", 40, 25, 119, 8, kChild | WS_GROUP, 0},
         {afxres::ControlKind::DefPushButton, 1, "OK", 178, 7, 50, 14, kChild | WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
     }},
};

// The script is read once for the whole suite, and the tests share the result without changing it.
// The raw bytes are kept beside it because the icon test walks the file's entries again.
class OrbelinScript : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		file = new Bytes(ReadFileBytes(ORBELIN_RES));
		// Ownership passes from the smart pointer to the static one, so TearDownTestSuite has to
		// delete it.
		resources = afxres::ReadCompiledResources(*file).release();
	}
	static void TearDownTestSuite()
	{
		delete resources;
		delete file;
	}
	static const afxres::Dialog *DialogOf(UINT id)
	{
		const auto &all = resources->dialogs;
		const auto found = std::find_if(all.begin(), all.end(), [id](const afxres::Dialog &d) { return d.id == id; });
		// The pointer leads into the shared list and holds until the suite is torn down; an id
		// that is not there gives null.
		return found == all.end() ? nullptr : &*found;
	}
	static Bytes *file;
	static afxres::CompiledResources *resources;
};
Bytes *OrbelinScript::file;
afxres::CompiledResources *OrbelinScript::resources;

// Keeps std::string from being built from a null pointer, and lets a missing text differ from an
// empty one in a comparison.
std::string Text(const char *text) { return text ? text : "(none)"; }

TEST_F(OrbelinScript, DialogTemplatesAsTheWindowsAreSpecified)
{
	// Equal counts, together with every distinct id being found below, mean that no unexpected
	// dialog can be present.
	ASSERT_EQ(resources->dialogs.size(), std::size(kDialogs));
	for (const ExpectedDialog &want : kDialogs) {
		SCOPED_TRACE("dialog " + std::to_string(want.id));
		const afxres::Dialog *got = DialogOf(want.id);
		ASSERT_NE(got, nullptr);
		EXPECT_EQ(got->extended, want.extended);
		EXPECT_EQ((std::array{got->x, got->y, got->cx, got->cy}), (std::array{want.x, want.y, want.cx, want.cy}));
		EXPECT_EQ(got->style, want.style);
		EXPECT_EQ(got->exStyle, want.exStyle);
		EXPECT_EQ(Text(got->caption), want.caption);
		EXPECT_EQ(got->pointSize, want.pointSize);
		EXPECT_EQ(Text(got->face), "ＭＳ Ｐゴシック");
		EXPECT_EQ(got->weight, want.weight);
		EXPECT_FALSE(got->italic);
		EXPECT_EQ(got->charset, 1) << "default character set";
		// The loop indexes the read controls with the expected count, so a different number has to
		// end the test here.
		ASSERT_EQ(got->controls.size(), want.controls.size());
		for (std::size_t i = 0; i < want.controls.size(); ++i) {
			SCOPED_TRACE("control " + std::to_string(i + 1));
			const afxres::Control &c = got->controls[i];
			const ExpectedControl &w = want.controls[i];
			EXPECT_EQ(c.kind, w.kind);
			EXPECT_EQ(c.id, w.id);
			// Text() turns null into "(none)", which is not empty, so the wildcard case has to
			// test the pointer as well.
			if (w.text && std::string(w.text) == "*")
				EXPECT_FALSE(Text(c.text).empty() || !c.text);
			else
				EXPECT_EQ(Text(c.text), Text(w.text));
			EXPECT_EQ((std::array{c.x, c.y, c.cx, c.cy}), (std::array{w.x, w.y, w.cx, w.cy}));
			EXPECT_EQ(c.style, w.style) << std::hex << c.style << " against " << w.style;
			EXPECT_EQ(c.exStyle, 0u);
			EXPECT_EQ(c.icon, w.icon);
		}
	}
}

TEST_F(OrbelinScript, StringTable)
{
	// Whole vectors are compared, so a missing string, an extra one or a different order fails as
	// surely as a wrong text.
	std::vector<std::pair<UINT, std::string>> strings;
	for (const afxres::String &s : resources->strings)
		strings.emplace_back(s.id, s.text);
	const std::vector<std::pair<UINT, std::string>> want{
	    {101, "Orbelin のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
	    {103, "Windows ｿｹｯﾄの初期化に失敗しました。"},
	};
	EXPECT_EQ(strings, want);
}

TEST_F(OrbelinScript, IconHasTwoSixteenColourImages)
{
	ASSERT_EQ(resources->icons.size(), 1u);
	const afxres::Icon &icon = resources->icons.front();
	EXPECT_EQ(icon.id, 128u);
	ASSERT_EQ(icon.images.size(), 2u);
	for (std::size_t i = 0; i < 2; ++i) {
		const afxres::IconImage &image = icon.images[i];
		// The larger image has to come first: index 0 is 32 by 32, index 1 is 16 by 16.
		const int side = i == 0 ? 32 : 16;
		SCOPED_TRACE(side);
		EXPECT_EQ(image.width, side);
		EXPECT_EQ(image.height, side);
		ASSERT_NE(image.pixels, nullptr);
		const std::string pixels = image.pixels;
		// One character stands for one pixel, so 1024 are expected for the first image and 256 for
		// the second.
		ASSERT_EQ(pixels.size(), static_cast<std::size_t>(side * side));
		EXPECT_NE(pixels.find('.'), std::string::npos) << "transparent corners";
		// More than half of the pixels must be drawn: at least 513 of 1024, or 129 of 256.
		EXPECT_GT(std::count_if(pixels.begin(), pixels.end(), [](char c) { return c != '.'; }), side * side / 2);
	}
	// The group's entries: 16 colours, 4 bits per pixel.
	for (const afxres::RawResource &r : afxres::ReadResFile(*file)) {
		// This stands before the type filter, so the language is checked on each entry returned,
		// not just on the icon group.
		EXPECT_EQ(r.language, 0x0411) << "type " << r.type.Describe() << ", " << r.name.Describe();
		if (r.type.id != afxres::kTypeGroupIcon)
			continue;
		// A group is a 6-byte header followed by 14 bytes per image, here 34 in all. The exact
		// size also keeps the reads below within the data.
		ASSERT_EQ(r.data.size(), 6u + 2 * 14);
		for (std::size_t entry = 0; entry < 2; ++entry) {
			// The entries start at offsets 6 and 20. Byte 2 is the colour count; bytes 6 and 7 are
			// the bit count, low byte first.
			const std::uint8_t *e = r.data.data() + 6 + entry * 14;
			EXPECT_EQ(e[2], 16) << "colour count";
			EXPECT_EQ(e[6] | (e[7] << 8), 4) << "bits per pixel";
		}
	}
}

TEST_F(OrbelinScript, VersionBlock)
{
	ASSERT_TRUE(resources->version);
	const afxres::VersionInfo &v = *resources->version;
	EXPECT_EQ(v.fileVersion, (std::array<std::uint16_t, 4>{1, 0, 0, 1}));
	EXPECT_EQ(v.productVersion, (std::array<std::uint16_t, 4>{1, 0, 0, 1}));
	EXPECT_EQ(v.fileType, 1u) << "an application";
	EXPECT_EQ(v.fileOS, 4u) << "32-bit Windows";
	EXPECT_EQ(v.fileFlags, 0u);
	ASSERT_EQ(v.stringTables.size(), 1u);
	// The block's name is the translation pair in hexadecimal: language 0411, then code page 04B0,
	// which is 1200.
	EXPECT_EQ(v.stringTables.front().language, "041104B0");
	EXPECT_EQ(v.translations, (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{0x0411, 1200}}));
	const std::pair<const char *, const char *> fields[] = {
	    {"FileVersion", "1, 0, 0, 1"},
	    {"ProductVersion", "1, 0, 0, 1"},
	    {"FileDescription", "Orbelin MFC ｱﾌﾟﾘｹｰｼｮﾝ"},
	    {"InternalName", "Orbelin"},
	    {"OriginalFilename", "Orbelin.EXE"},
	    {"ProductName", "Orbelin ｱﾌﾟﾘｹｰｼｮﾝ"},
	    {"CompanyName", ""},
	    {"LegalTrademarks", ""},
	};
	for (const auto &[key, value] : fields) {
		const std::string *got = v.Value("041104B0", key);
		ASSERT_NE(got, nullptr) << key;
		EXPECT_EQ(*got, value) << key;
	}
	const std::string *copyright = v.Value("041104B0", "LegalCopyright");
	ASSERT_NE(copyright, nullptr);
	EXPECT_FALSE(copyright->empty());
}

} // namespace
