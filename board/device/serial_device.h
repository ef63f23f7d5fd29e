// A serial line to a display adapter, opened for one program alone: on
// Linux a tty opened with O_NOCTTY, TIOCEXCL and an flock; on Windows
// \\.\COMn, which Windows opens for one handle only. Raw mode, 8N1, no flow
// control, the given baud rate. Writes are bounded by a deadline; a line
// that went away (adapter unplugged, pseudo-terminal closed) says so.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace device {

using Deadline = std::chrono::steady_clock::time_point;

// Why a device does not open, as brantor-boards reports it.
enum class Problem {
	None,
	NoSuchDevice, // nothing at the path, or a node with no hardware behind it
	NoPermission, // `group` names the group that grants it, when known
	Busy,         // another program has it open for itself
	NotSerial,    // it is there but no serial line
	Other,
};

struct OpenFailure {
	Problem problem = Problem::None;
	std::string detail; // the system's words
	std::string group;  // NoPermission: the device's group
};

enum class WriteStatus { Ok, Timeout, Gone, Error };

class SerialDevice {
public:
	virtual ~SerialDevice() = default;
	// Writes all of `bytes`, waiting while the line takes none, until
	// `deadline`.
	virtual WriteStatus Write(std::span<const uint8_t> bytes, Deadline deadline) = 0;
	// Whether the line hung up (the adapter or the other end went away).
	virtual bool Gone() const = 0;
};

// Opens `path` (a tty path; COMn on Windows) at `baud`; null with `failure`
// filled when it does not open.
std::unique_ptr<SerialDevice> OpenSerialDevice(const std::string &path, uint32_t baud, OpenFailure &failure);

#if !defined(_WIN32)
// What a failed open(2) of a device node with `error` means.
OpenFailure FailureOfOpen(int error, const std::string &path);
#endif

// Sentence for a failure: "no such device", "no permission (the group
// dialout grants it)", ...
std::string Describe(const OpenFailure &failure);

} // namespace device
