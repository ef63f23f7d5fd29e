#include "board_factory.h"

#include "board_link.h"
#include "boards_location.h"

namespace brantor {
namespace {

std::unique_ptr<OpenBoard> MakeSerialBoard(const boards::SerialBoard &)
{
	return nullptr; // the serial board comes next
}

// An HD44780 behind a PCF8574 expander on /dev/i2c-N: not built in yet, so
// such a board does not open.
std::unique_ptr<OpenBoard> MakeI2cBoard(const boards::I2cBoard &) { return nullptr; }

} // namespace

std::unique_ptr<OpenBoard> MakeBoard(const boards::BoardEntry &entry)
{
	switch (entry.kind) {
	case boards::Kind::Virtual: return BoardLink::Open(entry.number);
	case boards::Kind::Serial: return MakeSerialBoard(entry.serial);
	case boards::Kind::I2c: return MakeI2cBoard(entry.i2c);
	}
	return nullptr;
}

std::unique_ptr<OpenBoard> OpenBoardNumber(uint32_t number)
{
	const boards::FoundFile found = boards::LoadBoardsFile();
	if (found.state == boards::FileState::None)
		return BoardLink::Open(number);
	if (found.state == boards::FileState::Unreadable)
		return nullptr;
	const boards::BoardsFile &file = found.content;
	if (!file.Names(number))
		return BoardLink::Open(number);
	if (!file.Good())
		return nullptr;
	return MakeBoard(*file.Find(number));
}

} // namespace brantor
