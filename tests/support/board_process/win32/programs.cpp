// Running a command and finding the running program's folder, on Windows.
#include "board_process.h"

#include <windows.h>

#include <cstdio>
#include <thread>

#include "link/win32/kernel_handle.h"
#include "link/win32/utf8.h"
#include "start_process.h"

namespace board_testing {
namespace {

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

} // namespace

bool StartProcess(const std::vector<std::string> &argv, HANDLE out, bool withStderr, PROCESS_INFORMATION &info)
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
	const bool started = StartProcess(argv, writeEnd, withStderr, info);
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

std::string BesideThisProgram(const std::string &relative)
{
	wchar_t path[MAX_PATH];
	const DWORD length = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
	std::string full = board_os::Narrow(std::wstring(path, length));
	return full.substr(0, full.find_last_of("\\/") + 1) + relative;
}

bool EnterDirectory(const std::string &path) { return ::SetCurrentDirectoryW(board_os::Widen(path).c_str()) != 0; }

} // namespace board_testing
