#include "serial_device.h"

#include <windows.h>

#include "link/win32/utf8.h"

namespace device {
namespace {

OpenFailure FailureOf(DWORD error)
{
	OpenFailure failure;
	failure.detail = "Windows error " + std::to_string(error);
	switch (error) {
	case ERROR_FILE_NOT_FOUND:
	case ERROR_PATH_NOT_FOUND:
	case ERROR_INVALID_NAME:
	case ERROR_DEVICE_NOT_CONNECTED: failure.problem = Problem::NoSuchDevice; break;
	// A COM port opens for one handle at a time: another program's open
	// one gives "access denied".
	case ERROR_ACCESS_DENIED:
	case ERROR_SHARING_VIOLATION: failure.problem = Problem::Busy; break;
	case ERROR_INVALID_FUNCTION:
	case ERROR_NOT_SUPPORTED: failure.problem = Problem::NotSerial; break;
	default: failure.problem = Problem::Other; break;
	}
	return failure;
}

// Raw 8N1 at `baud`, no flow control of any kind.
bool MakeRaw(HANDLE port, uint32_t baud)
{
	DCB dcb{};
	dcb.DCBlength = sizeof dcb;
	if (!::GetCommState(port, &dcb))
		return false;
	dcb.BaudRate = baud;
	dcb.ByteSize = 8;
	dcb.Parity = NOPARITY;
	dcb.StopBits = ONESTOPBIT;
	dcb.fBinary = TRUE;
	dcb.fParity = FALSE;
	dcb.fOutxCtsFlow = FALSE;
	dcb.fOutxDsrFlow = FALSE;
	dcb.fDtrControl = DTR_CONTROL_ENABLE;
	dcb.fRtsControl = RTS_CONTROL_ENABLE;
	dcb.fDsrSensitivity = FALSE;
	dcb.fOutX = FALSE;
	dcb.fInX = FALSE;
	dcb.fNull = FALSE;
	dcb.fAbortOnError = FALSE;
	return ::SetCommState(port, &dcb) != 0;
}

// A named mutex per port, held while the port is open: Windows gives a COM
// port to one handle at a time, but Wine (and a port's driver that allows
// sharing) may not, and two programs must never drive one display. Null
// when another program holds the port's.
HANDLE TakePortLock(const std::string &port)
{
	std::string name = port;
	for (char &c : name)
		c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
	for (const char *space : {"Global\\", "Local\\"}) {
		HANDLE lock = ::CreateMutexW(nullptr, TRUE, board_os::Widen(std::string(space) + "Brantor-serial-" + name).c_str());
		if (lock && ::GetLastError() == ERROR_ALREADY_EXISTS) {
			::CloseHandle(lock);
			return nullptr;
		}
		if (lock)
			return lock;
	}
	return nullptr;
}

class ComPort final : public SerialDevice {
public:
	ComPort(HANDLE port, HANDLE lock) : port_(port), lock_(lock) {}
	~ComPort() override
	{
		::CloseHandle(port_);
		::ReleaseMutex(lock_);
		::CloseHandle(lock_);
	}
	ComPort(const ComPort &) = delete;
	ComPort &operator=(const ComPort &) = delete;

	// The port's write timeout bounds each write by what is left until the
	// deadline; a write that ends early with bytes left timed out.
	WriteStatus Write(std::span<const uint8_t> bytes, Deadline deadline) override
	{
		std::size_t sent = 0;
		while (sent < bytes.size()) {
			const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
			if (left.count() <= 0)
				return WriteStatus::Timeout;
			COMMTIMEOUTS timeouts{};
			timeouts.ReadIntervalTimeout = MAXDWORD;
			timeouts.WriteTotalTimeoutConstant = static_cast<DWORD>(left.count());
			if (!::SetCommTimeouts(port_, &timeouts))
				return WriteStatus::Gone;
			DWORD written = 0;
			if (!::WriteFile(port_, bytes.data() + sent, static_cast<DWORD>(bytes.size() - sent), &written, nullptr))
				return WriteStatus::Gone;
			if (written == 0)
				return WriteStatus::Timeout;
			sent += written;
		}
		return WriteStatus::Ok;
	}

	bool Gone() const override
	{
		DWORD errors = 0;
		COMSTAT status{};
		return !::ClearCommError(port_, &errors, &status);
	}

private:
	HANDLE port_;
	HANDLE lock_;
};

} // namespace

// \\.\COMn reaches every port, COM10 and above too. No sharing: Windows
// gives a COM port to one handle at a time.
std::unique_ptr<SerialDevice> OpenSerialDevice(const std::string &path, uint32_t baud, OpenFailure &failure)
{
	HANDLE lock = TakePortLock(path);
	if (!lock) {
		failure = FailureOf(ERROR_SHARING_VIOLATION);
		return nullptr;
	}
	const auto fail = [&](DWORD error) {
		failure = FailureOf(error);
		::ReleaseMutex(lock);
		::CloseHandle(lock);
		return nullptr;
	};
	const std::wstring name = board_os::Widen("\\\\.\\" + path);
	HANDLE port = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
	if (port == INVALID_HANDLE_VALUE)
		return fail(::GetLastError());
	if (!MakeRaw(port, baud)) {
		const DWORD error = ::GetLastError();
		::CloseHandle(port);
		auto none = fail(error);
		if (failure.problem == Problem::Other)
			failure.problem = Problem::NotSerial;
		return none;
	}
	return std::make_unique<ComPort>(port, lock);
}

} // namespace device
