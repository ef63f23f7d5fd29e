// Module files: what a board accepts and refuses, and how the source reads.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "board.h"
#include "brantor.h"
#include "module/crc32.h"
#include "module/module_format.h"
#include "module/module_source.h"

namespace {

std::string ReadFile(const char *path)
{
	std::ifstream in(path, std::ios::binary);
	return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The decode cases count back from the end of this image's encoding: the last step takes five
// bytes, its kind and a four-byte value with the low byte first, and the four CRC bytes follow. A
// change to the last step or to that layout moves what they overwrite.
atf::ModuleImage SampleImage()
{
	return {"Sample", 3, {{atf::InitStepKind::Delay, 100}, {atf::InitStepKind::Write, 0x30}, {atf::InitStepKind::Command, 0x38}}};
}

// Rewrites the trailing CRC so a change to the content passes the CRC check.
std::vector<uint8_t> Resealed(std::vector<uint8_t> file)
{
	// The CRC covers everything but its own four bytes and is stored low byte first, so 0xCBF43926
	// would end the file as 26 39 F4 CB. The file must hold at least four bytes, or the
	// subtraction wraps.
	const uint32_t crc = atf::Crc32(file.data(), file.size() - 4);
	for (int i = 0; i < 4; ++i)
		file[file.size() - 4 + static_cast<std::size_t>(i)] = static_cast<uint8_t>(crc >> (8 * i));
	return file;
}

TEST(Crc32, MatchesTheStandardCheckValue)
{
	const char check[] = "123456789";
	EXPECT_EQ(atf::Crc32(reinterpret_cast<const uint8_t *>(check), 9), 0xCBF43926u);
}

// make takes a well-formed encoded file and returns the variant to decode; being a plain function
// pointer, it accepts only lambdas without captures.
struct DecodeCase {
	const char *name;
	std::vector<uint8_t> (*make)(std::vector<uint8_t>);
	atf::DecodeError expected;
};

void PrintTo(const DecodeCase &c, std::ostream *os) { *os << c.name; }

// Cases that call Resealed have a correct CRC, so the expected error must come from the changed
// field itself. The others leave the CRC stale: bad_magic and trailing_bytes thereby also show
// that those faults are reported ahead of a CRC mismatch.
const DecodeCase kDecodeCases[] = {
    {"good", [](auto f) { return f; }, atf::DecodeError::None},
    {"bad_magic",
     [](auto f) {
	     f[1] = 'B';
	     return f;
     },
     atf::DecodeError::BadMagic},
    {"bad_version",
     [](auto f) {
	     f[4] = 2;
	     return Resealed(f);
     },
     atf::DecodeError::BadVersion},
    {"reserved_not_zero",
     [](auto f) {
	     f[7] = 1;
	     return Resealed(f);
     },
     atf::DecodeError::BadReserved},
    {"bad_crc",
     [](auto f) {
	     f[14] ^= 0x40;
	     return f;
     },
     atf::DecodeError::BadCrc},
    {"truncated_body",
     [](auto f) {
	     // Six bytes are the whole CRC and the last two bytes of the final step's value.
	     f.resize(f.size() - 6);
	     return f;
     },
     atf::DecodeError::Truncated},
    {"truncated_header",
     [](auto f) {
	     f.resize(10);
	     return f;
     },
     atf::DecodeError::Truncated},
    {"trailing_bytes",
     [](auto f) {
	     f.push_back(0);
	     return f;
     },
     atf::DecodeError::BadLength},
    {"empty", [](auto) { return std::vector<uint8_t>{}; }, atf::DecodeError::Truncated},
    {"unknown_step_kind",
     [](auto f) {
	     // Overwrites the kind of the last step, five bytes ahead of the CRC.
	     f[f.size() - 4 - 5] = 9;
	     return Resealed(f);
     },
     atf::DecodeError::BadBody},
    {"instruction_over_a_byte",
     [](auto f) {
	     // Sets the second-lowest byte of the last step's value, turning 0x38 into 0x138, which no
	     // longer fits an instruction byte.
	     f[f.size() - 4 - 3] = 1;
	     return Resealed(f);
     },
     atf::DecodeError::BadBody},
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ValidatesTheWholeFile)
{
	const std::vector<uint8_t> file = GetParam().make(atf::Encode(SampleImage()));
	atf::ModuleImage image;
	EXPECT_EQ(atf::Decode(file, image), GetParam().expected);
	if (GetParam().expected == atf::DecodeError::None)
		EXPECT_EQ(image, SampleImage());
	else
		EXPECT_TRUE(image.name.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, DecodeTest, ::testing::ValuesIn(kDecodeCases),
                         [](const auto &info) { return std::string(info.param.name); });

// The limit is inclusive and applies to the sum: a delay of exactly kMaxTotalDelayMicros decodes,
// and a second step of 1 us, small by itself, makes the file refused.
TEST(ModuleLimits, InitDelaysMustFitOneTransfer)
{
	atf::ModuleImage image = SampleImage();
	image.init = {{atf::InitStepKind::Delay, atf::kMaxTotalDelayMicros}};
	atf::ModuleImage out;
	EXPECT_EQ(atf::Decode(atf::Encode(image), out), atf::DecodeError::None);
	image.init.push_back({atf::InitStepKind::Delay, 1});
	EXPECT_EQ(atf::Decode(atf::Encode(image), out), atf::DecodeError::BadBody);
}

TEST(ModuleSource, QuaselAtfIsThePackedSource)
{
	atf::ModuleImage image;
	std::string error;
	ASSERT_TRUE(atf::ParseModuleSource(ReadFile(QUASEL_MODULE_SOURCE), image, error)) << error;
	EXPECT_EQ(image.name, "Quasel");
	// The 8-bit initialisation by instruction, then 2 lines 5x8, off, clear, increment.
	std::vector<uint8_t> instructions;
	for (const atf::InitStep &step : image.init)
		if (step.kind != atf::InitStepKind::Delay)
			instructions.push_back(static_cast<uint8_t>(step.value));
	EXPECT_EQ(instructions, (std::vector<uint8_t>{0x30, 0x30, 0x30, 0x38, 0x08, 0x01, 0x06}));
	const std::vector<uint8_t> packed = atf::Encode(image);
	// Compared byte for byte, so a change to the module source fails here until the .atf file is
	// packed again.
	EXPECT_EQ(ReadFile(QUASEL_ATF), std::string(packed.begin(), packed.end()));
}

TEST(ModuleSource, ErrorsNameTheLine)
{
	// Blank lines count towards the line number, as the second case shows. A missing name belongs
	// to no line, so its message carries none.
	const struct {
		const char *text;
		const char *error;
	} cases[] = {
	    {"name A\ninit wait 5\n", "line 2: unknown init step 'wait'"},
	    {"name A\n\ndisplay-port x1\n", "line 3: not a number: 'x1'"},
	    {"colour blue\n", "line 1: unknown directive 'colour'"},
	    {"# nothing\n", "no name given"},
	};
	for (const auto &c : cases) {
		atf::ModuleImage image;
		std::string error;
		EXPECT_FALSE(atf::ParseModuleSource(c.text, image, error));
		EXPECT_EQ(error, c.error);
	}
}

TEST(BoardDownload, RefusedFileLeavesTheRunningModuleRunning)
{
	atf::SteadyBusClock clock;
	vboard::Board board(0, {20, 2}, clock);
	const std::vector<uint8_t> good = atf::Encode(SampleImage());
	ASSERT_EQ(board.Handle({wire::Op::Download, 0, 0, 0, good}).result, BRT_SUCCESS);
	std::vector<uint8_t> bad = good;
	// The last byte belongs to the stored CRC, so the content is still intact and only the
	// checksum can be the reason for the refusal.
	bad.back() ^= 1;
	EXPECT_EQ(board.Handle({wire::Op::Download, 0, 0, 0, bad}).result, BRT_ERROR_MODULE_REFUSED);
	// Fatal on failure, because the next line dereferences the pointer.
	ASSERT_NE(board.Module(), nullptr);
	EXPECT_EQ(board.Module()->Image().name, "Sample");
	EXPECT_EQ(board.LastRefusal(), "CRC mismatch");
}

} // namespace
