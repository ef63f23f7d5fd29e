// A vboard.exe process on Windows: started with VBOARD_DIR set, ready once
// its pipe answers.
#include "board_process.h"

#include <windows.h>

#include "link/transport.h"
#include "link/socket_dir.h"
#include "link/win32/kernel_handle.h"
#include "link/win32/utf8.h"
#include "start_process.h"

namespace board_testing {

struct BoardProcess::Process {
	board_os::KernelHandle process;
	board_os::KernelHandle thread;
};

namespace {

constexpr std::chrono::milliseconds kStartLimit{20000};

} // namespace

BoardProcess::BoardProcess(std::string exe, std::string boardSet, uint32_t board, std::vector<std::string> extraArgs)
    : exe_(std::move(exe)), set_(std::move(boardSet)), board_(board), process_(std::make_unique<Process>())
{
	::_wputenv((L"VBOARD_DIR=" + board_os::Widen(set_)).c_str());
	std::vector<std::string> argv{exe_, "--board", std::to_string(board_)};
	argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
	PROCESS_INFORMATION info{};
	if (!StartProcess(argv, nullptr, false, info))
		return;
	process_->process = board_os::KernelHandle(info.hProcess);
	process_->thread = board_os::KernelHandle(info.hThread);
	// Ready once a host can connect; the probe connection is dropped at once.
	const auto giveUp = std::chrono::steady_clock::now() + kStartLimit;
	while (std::chrono::steady_clock::now() < giveUp) {
		if (board_os::ConnectLocal(Address()).Valid()) {
			ready_ = true;
			return;
		}
		if (::WaitForSingleObject(process_->process.Get(), 10) == WAIT_OBJECT_0)
			return;
	}
}

BoardProcess::~BoardProcess()
{
	Resume();
	Kill();
}

long BoardProcess::Pid() const
{
	return process_->process.Valid() ? static_cast<long>(::GetProcessId(process_->process.Get())) : -1;
}

std::string BoardProcess::Address() const { return board_os::BoardSocketPath(board_os::ResolveSocketDir(false).path, board_); }

void BoardProcess::Kill()
{
	if (!process_->process.Valid())
		return;
	::TerminateProcess(process_->process.Get(), 9);
	::WaitForSingleObject(process_->process.Get(), INFINITE);
	process_->process.Reset();
	process_->thread.Reset();
}

// Its only thread stopped and continued.
void BoardProcess::Suspend()
{
	if (process_->thread.Valid())
		::SuspendThread(process_->thread.Get());
}

void BoardProcess::Resume()
{
	if (process_->thread.Valid())
		while (::ResumeThread(process_->thread.Get()) > 1) {
		}
}

int BoardProcess::WaitForExit(std::chrono::milliseconds limit)
{
	if (!process_->process.Valid() ||
	    ::WaitForSingleObject(process_->process.Get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
		return -1;
	DWORD code = 0;
	::GetExitCodeProcess(process_->process.Get(), &code);
	process_->process.Reset();
	process_->thread.Reset();
	return static_cast<int>(code);
}

} // namespace board_testing
