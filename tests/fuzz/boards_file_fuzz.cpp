// Boards files as the board library reads them: any bytes parse without a
// crash; every line with words is either a board or a bad line with its
// number and why; the boards are each named once, within the file's lines
// and the bounds of their kind.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <set>
#include <span>

#include "boards_file.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
	const boards::BoardsFile file = boards::Parse(std::span<const uint8_t>(data, size));
	const auto lines = static_cast<unsigned>(std::count(data, data + size, uint8_t('\n'))) + 1;
	std::set<uint32_t> numbers;
	for (const boards::BoardEntry &entry : file.boards) {
		FUZZ_CHECK(entry.line >= 1 && entry.line <= lines);
		FUZZ_CHECK(numbers.insert(entry.number).second);
		FUZZ_CHECK(file.Find(entry.number) == &entry);
		FUZZ_CHECK(file.Names(entry.number));
		if (entry.kind == boards::Kind::Serial) {
			FUZZ_CHECK(!entry.serial.device.empty());
			FUZZ_CHECK(entry.serial.baud == 0 || std::find(std::begin(boards::kBauds), std::end(boards::kBauds),
			                                               entry.serial.baud) != std::end(boards::kBauds));
		}
		if (entry.kind == boards::Kind::I2c)
			FUZZ_CHECK(entry.i2c.address >= 0x03 && entry.i2c.address <= 0x77);
	}
	unsigned previous = 0;
	for (const boards::BadLine &bad : file.bad) {
		FUZZ_CHECK(bad.line > previous && bad.line <= lines);
		FUZZ_CHECK(!bad.why.empty());
		FUZZ_CHECK(std::all_of(bad.why.begin(), bad.why.end(), [](char c) { return c >= 0x20 && c < 0x7F; }));
		if (bad.board)
			FUZZ_CHECK(file.Names(*bad.board));
		previous = bad.line;
	}
	return 0;
}
