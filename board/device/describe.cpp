/*
 * Words the outcome of opening a device for the user, adding the group or the system's error text
 * where the failure record carries one.
 */
#include "serial_device.h"

namespace device {

std::string Describe(const OpenFailure &failure)
{
	switch (failure.problem) {
	case Problem::None: return "free";
	case Problem::NoSuchDevice: return "no such device";
	case Problem::NoPermission:
		return failure.group.empty() ? "no permission" : "no permission (the group " + failure.group + " grants it)";
	case Problem::Busy: return "busy: another program holds it";
	case Problem::NotSerial: return "not a serial device";
	case Problem::Other: break;
	}
	return "cannot be opened: " + failure.detail;
}

} // namespace device
