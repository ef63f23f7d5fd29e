/*
 * Makes pairs over named pipes, with a new pipe for each Make: the board's end is created first,
 * the host's end is opened by name, and the board's end then completes the connection. A step that
 * fails returns an empty pair.
 */
#include "connected_pair.h"

#include <windows.h>

#include <atomic>

namespace link_testing {
namespace {

constexpr DWORD kPipeBuffer = 64 * 1024;

std::wstring PipeName(int n)
{
	return L"\\\\.\\pipe\\link-test-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(n);
}

} // namespace

struct PairMaker::Place {
	std::atomic<int> made{0};
};

PairMaker::PairMaker() : place_(std::make_unique<Place>()) {}

PairMaker::~PairMaker() = default;

ConnectedPair PairMaker::Make()
{
	const std::wstring name = PipeName(place_->made++);
	ConnectedPair pair;
	// With FILE_FLAG_FIRST_PIPE_INSTANCE creation fails if the name is already in use.
	pair.board = board_os::Connection(::CreateNamedPipeW(
	    name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
	    PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, kPipeBuffer, kPipeBuffer, 0, nullptr));
	if (!pair.board.Valid())
		return {};
	HANDLE host = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
	                            SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
	pair.host = board_os::Connection(host);
	if (!pair.host.Valid())
		return {};
	// The host has already opened the pipe by now, so ERROR_PIPE_CONNECTED is the expected result
	// and counts as success.
	if (!::ConnectNamedPipe(pair.board.Get(), nullptr) && ::GetLastError() != ERROR_PIPE_CONNECTED)
		return {};
	return pair;
}

std::string PairMaker::NoBoardPath() const { return "\\\\.\\pipe\\link-test-none-" + std::to_string(::GetCurrentProcessId()); }

} // namespace link_testing
