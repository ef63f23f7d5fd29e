#include "board_state.h"

#include "framing.h"
#include "serial_device.h"

namespace brantor_boards {

// A serial line is opened as the library opens it, and closed at once.
std::string StateOf(const boards::BoardEntry &entry)
{
	switch (entry.kind) {
	case boards::Kind::Virtual: return VirtualBoardState(entry.number);
	case boards::Kind::I2c: return I2cDeviceState(entry.i2c.device);
	case boards::Kind::Serial: {
		const framing::Framing *framing = framing::Find(entry.serial.framing);
		const uint32_t baud = entry.serial.baud != 0 ? entry.serial.baud : framing ? framing->defaultBaud : 9600;
		device::OpenFailure failure;
		const auto line = device::OpenSerialDevice(entry.serial.device, baud, failure);
		return line ? "there and free" : device::Describe(failure);
	}
	}
	return {};
}

} // namespace brantor_boards
