// A scenario's program on Windows: CreateProcessW with an environment block
// of its own, its output in a file of a private folder, waited on through
// its process handle and ended by it.
#include "program.h"

#include <fstream>
#include <map>
#include <sstream>

#include "temp_dir.h"
#include "wide.h"

namespace scenarios {
namespace {

std::wstring Quoted(const std::wstring &arg) { return L"\"" + arg + L"\""; }

// The environment block: the test's own (unless `only`) with the variables set.
std::wstring Block(const Environment &environment)
{
	std::map<std::wstring, std::wstring> variables; // names as the platform compares them, upper case
	auto add = [&](const std::wstring &assignment) {
		const size_t equals = assignment.find(L'=', 1);
		if (equals == std::wstring::npos)
			return;
		std::wstring name = assignment.substr(0, equals);
		for (wchar_t &c : name)
			c = static_cast<wchar_t>(::towupper(c));
		variables[name] = assignment;
	};
	if (!environment.only) {
		wchar_t *own = ::GetEnvironmentStringsW();
		for (const wchar_t *p = own; *p; p += ::wcslen(p) + 1)
			add(p);
		::FreeEnvironmentStringsW(own);
	}
	for (const std::string &assignment : environment.variables)
		add(Widen(assignment));
	std::wstring block;
	for (const auto &[name, assignment] : variables)
		block += assignment + L'\0';
	return block + L'\0';
}

} // namespace

struct Program::Process {
	board_testing::TempDir work;
	HANDLE process = nullptr;
	int exitStatus = -1;

	std::string Log() const { return work.Path() + "\\output"; }
	std::string ErrorLog() const { return work.Path() + "\\errors"; }
};

Program::Program(const std::vector<std::string> &argv, const std::string &directory, const Environment &environment,
                 Streams streams)
    : process_(std::make_unique<Process>())
{
	std::wstring line;
	for (const std::string &arg : argv)
		line += (line.empty() ? L"" : L" ") + Quoted(Widen(arg));
	SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
	auto create = [&](const std::string &path) {
		return ::CreateFileW(Widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, CREATE_ALWAYS,
		                     FILE_ATTRIBUTE_NORMAL, nullptr);
	};
	const HANDLE out = create(process_->Log());
	const HANDLE errors = streams == Streams::Apart ? create(process_->ErrorLog()) : out;
	STARTUPINFOW startup{};
	startup.cb = sizeof startup;
	startup.dwFlags = STARTF_USESTDHANDLES;
	startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
	startup.hStdOutput = out;
	startup.hStdError = errors;
	std::wstring block = Block(environment);
	PROCESS_INFORMATION info{};
	if (::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT, block.data(),
	                     Widen(directory).c_str(), &startup, &info)) {
		::CloseHandle(info.hThread);
		process_->process = info.hProcess;
	}
	if (out != INVALID_HANDLE_VALUE)
		::CloseHandle(out);
	if (errors != out && errors != INVALID_HANDLE_VALUE)
		::CloseHandle(errors);
}

Program::~Program()
{
	if (Running()) {
		::TerminateProcess(process_->process, 1);
		::WaitForSingleObject(process_->process, 10000);
	}
	if (process_->process)
		::CloseHandle(process_->process);
}

bool Program::Started() const { return process_->process != nullptr; }

// Asked of the handle, not of the exit code: a program ended by the loader
// (STATUS_DLL_INIT_FAILED) has an exit code that reads as negative.
bool Program::Running() { return Started() && ::WaitForSingleObject(process_->process, 0) == WAIT_TIMEOUT; }

int Program::WaitForExit(Clock::time_point deadline)
{
	if (!process_->process)
		return process_->exitStatus;
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
	if (::WaitForSingleObject(process_->process, left > 0 ? static_cast<DWORD>(left) : 0) != WAIT_OBJECT_0)
		return -1;
	DWORD code = 0;
	::GetExitCodeProcess(process_->process, &code);
	process_->exitStatus = static_cast<int>(code);
	return process_->exitStatus;
}

namespace {

std::string Contents(const std::string &path)
{
	std::ifstream in(path);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

} // namespace

std::string Program::Output() const { return Contents(process_->Log()); }

std::string Program::Errors() const { return Contents(process_->ErrorLog()); }

} // namespace scenarios
