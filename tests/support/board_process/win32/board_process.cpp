#include "board_process.h"

#include <windows.h>

#include <atomic>
#include <cstdio>
#include <sstream>
#include <thread>

#include "link/transport.h"
#include "link/socket_dir.h"
#include "link/win32/utf8.h"

namespace board_testing {
namespace {

constexpr std::chrono::milliseconds kStartLimit{20000};
constexpr DWORD kCommandLimitMs = 60000;

// One argument quoted the way the C runtime splits a command line.
std::wstring Quoted(const std::wstring &arg)
{
	if (!arg.empty() && arg.find_first_of(L" \t\"") == std::wstring::npos)
		return arg;
	std::wstring out = L"\"";
	std::size_t backslashes = 0;
	for (const wchar_t c : arg) {
		if (c == L'\\') {
			++backslashes;
			continue;
		}
		out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
		backslashes = 0;
		out += c;
	}
	out.append(backslashes * 2, L'\\');
	return out + L"\"";
}

std::wstring CommandLine(const std::vector<std::string> &argv)
{
	std::wstring line;
	for (const std::string &arg : argv)
		line += (line.empty() ? L"" : L" ") + Quoted(board_os::Widen(arg));
	return line;
}

// Starts `argv` with the given standard output (and error, with
// `withStderr`), or the inherited ones.
bool Start(const std::vector<std::string> &argv, HANDLE out, bool withStderr, PROCESS_INFORMATION &info)
{
	std::wstring line = CommandLine(argv);
	STARTUPINFOW startup{};
	startup.cb = sizeof startup;
	if (out) {
		startup.dwFlags = STARTF_USESTDHANDLES;
		startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
		startup.hStdOutput = out;
		startup.hStdError = withStderr ? out : ::GetStdHandle(STD_ERROR_HANDLE);
	}
	return ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, out != nullptr, 0, nullptr, nullptr, &startup, &info);
}

std::string FreshTag()
{
	static std::atomic<unsigned> counter{0};
	return "test-" + std::to_string(::GetCurrentProcessId()) + "-" + std::to_string(counter++);
}

} // namespace

std::string BesideThisProgram(const std::string &relative)
{
	wchar_t path[MAX_PATH];
	const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
	std::string full = board_os::Narrow(std::wstring(path, length));
	return full.substr(0, full.find_last_of("\\/") + 1) + relative;
}

void UseBoardTag(const std::string &tag) { ::_wputenv((std::wstring(L"VBOARD_DIR=") + board_os::Widen(tag)).c_str()); }

BoardProcess::BoardProcess(std::string vboardExe, uint32_t board, std::vector<std::string> extraArgs, std::string tag)
    : exe_(std::move(vboardExe)), board_(board), tag_(tag.empty() ? FreshTag() : std::move(tag))
{
	UseBoardTag(tag_);
	std::vector<std::string> argv{exe_, "--board", std::to_string(board_)};
	argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
	PROCESS_INFORMATION info{};
	if (!Start(argv, nullptr, false, info))
		return;
	process_ = board_os::KernelHandle(info.hProcess);
	thread_ = board_os::KernelHandle(info.hThread);
	// Ready once a host can connect; the probe connection is dropped at once.
	const auto giveUp = std::chrono::steady_clock::now() + kStartLimit;
	while (std::chrono::steady_clock::now() < giveUp) {
		if (board_os::ConnectLocal(PipeName()).Valid()) {
			ready_ = true;
			return;
		}
		if (::WaitForSingleObject(process_.Get(), 10) == WAIT_OBJECT_0)
			return;
	}
}

BoardProcess::~BoardProcess()
{
	Resume();
	Kill();
}

std::string BoardProcess::PipeName() const { return board_os::BoardSocketPath(board_os::ResolveSocketDir(false).path, board_); }

void BoardProcess::Kill()
{
	if (!process_.Valid())
		return;
	::TerminateProcess(process_.Get(), 9);
	::WaitForSingleObject(process_.Get(), INFINITE);
	process_.Reset();
	thread_.Reset();
}

void BoardProcess::Suspend()
{
	if (thread_.Valid())
		::SuspendThread(thread_.Get());
}

void BoardProcess::Resume()
{
	if (thread_.Valid())
		while (::ResumeThread(thread_.Get()) > 1) {
		}
}

int BoardProcess::WaitForExit(std::chrono::milliseconds limit)
{
	if (!process_.Valid() || ::WaitForSingleObject(process_.Get(), static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0)
		return -1;
	DWORD code = 0;
	::GetExitCodeProcess(process_.Get(), &code);
	process_.Reset();
	thread_.Reset();
	return static_cast<int>(code);
}

std::string BoardProcess::Show(bool json) const
{
	std::vector<std::string> argv{exe_, "show", "--board", std::to_string(board_)};
	if (json)
		argv.push_back("--json");
	return RunAndCapture(argv);
}

std::vector<std::string> BoardProcess::Lines() const
{
	std::vector<std::string> lines;
	std::istringstream in(Show());
	for (std::string line; std::getline(in, line);)
		lines.push_back(line);
	return lines;
}

std::string RunAndCapture(const std::vector<std::string> &argv, int *exitCode, bool withStderr)
{
	if (exitCode)
		*exitCode = -1;
	SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
	HANDLE readEnd = nullptr;
	HANDLE writeEnd = nullptr;
	if (!::CreatePipe(&readEnd, &writeEnd, &inheritable, 0))
		return {};
	const board_os::KernelHandle reader(readEnd);
	board_os::KernelHandle writer(writeEnd);
	::SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
	PROCESS_INFORMATION info{};
	const bool started = Start(argv, writeEnd, withStderr, info);
	writer.Reset(); // only the child holds the write end now
	if (!started)
		return {};
	const board_os::KernelHandle process(info.hProcess);
	const board_os::KernelHandle thread(info.hThread);
	// A command that hangs must not hang the test: it is killed after the
	// limit, which ends the pipe too.
	std::thread watchdog([&process] {
		if (::WaitForSingleObject(process.Get(), kCommandLimitMs) == WAIT_TIMEOUT) {
			std::fprintf(stderr, "a command still ran after %lu ms; killed\n", kCommandLimitMs);
			::TerminateProcess(process.Get(), 1);
		}
	});
	std::string out;
	char buffer[4096];
	DWORD n = 0;
	while (::ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) && n > 0)
		out.append(buffer, n);
	watchdog.join();
	DWORD code = 0;
	if (exitCode && ::GetExitCodeProcess(process.Get(), &code))
		*exitCode = static_cast<int>(code);
	return out;
}

} // namespace board_testing
