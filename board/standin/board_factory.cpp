/*
 * Opens the board behind a number, with the boards file deciding its kind. OpenBoardNumber settles
 * whether the file has a say, MakeBoard picks the maker by the entry's kind, and serial and I2C
 * boards share one clock. A failure on the way comes back as null, with the reason dropped.
 */
#include "board_factory.h"

#include "board_link.h"
#include "boards_location.h"
#include "framing.h"
#include "i2c_board.h"
#include "local_board.h"
#include "serial_device.h"
#include "serial_display_port.h"

namespace brantor {
namespace {

// The module's time base of every board the library drives: the process's
// steady clock, which holds no state.
atf::BusClock &LibraryClock()
{
	static atf::SteadyBusClock clock;
	return clock;
}

// An HD44780 behind an escape-framed serial adapter.
std::unique_ptr<OpenBoard> MakeSerialBoard(const boards::SerialBoard &board)
{
	const framing::Framing *framing = framing::Find(board.framing);
	if (!framing)
		return nullptr;
	// Zero in the entry selects the framing's default; the device and the display port must both
	// get this one resolved rate.
	const uint32_t baud = board.baud != 0 ? board.baud : framing->defaultBaud;
	device::OpenFailure failure;
	auto line = device::OpenSerialDevice(board.device, baud, failure);
	if (!line)
		return nullptr;
	return std::make_unique<LocalBoard>(std::make_unique<SerialDisplayPort>(std::move(line), *framing, baud, LibraryClock()));
}

} // namespace

std::unique_ptr<OpenBoard> MakeBoard(const boards::BoardEntry &entry)
{
	switch (entry.kind) {
	case boards::Kind::Virtual: return BoardLink::Open(entry.number);
	case boards::Kind::Serial: return MakeSerialBoard(entry.serial);
	case boards::Kind::I2c: return MakeI2cBoard(entry.i2c, LibraryClock());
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
	// Asked before Good, so a bad line blocks only numbers the file names: with only 3 named,
	// board 0 still opens as virtual while board 3 gives null.
	if (!file.Names(number))
		return BoardLink::Open(number);
	if (!file.Good())
		return nullptr;
	return MakeBoard(*file.Find(number));
}

} // namespace brantor
