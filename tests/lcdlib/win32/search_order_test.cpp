// Where ATF_LCDAttach finds Quasel.atf on Windows, with real directories:
// the program's directory beats the current directory, which beats PATH;
// nothing found means ATF_LCD_ERR_NOFILE and no board call. The probe
// program runs from a folder of its own, with its own current directory
// and PATH.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::wstring ProgramDirectory()
{
	wchar_t path[MAX_PATH];
	const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
	const std::wstring full(path, length);
	return full.substr(0, full.find_last_of(L'\\') + 1);
}

std::string Narrow(const std::wstring &text)
{
	return std::string(text.begin(), text.end()); // the test's paths are ASCII
}

// Removes `dir` and everything in it (paths of any length).
void RemoveTree(const std::wstring &dir)
{
	const std::wstring long_dir = dir.rfind(L"\\\\?\\", 0) == 0 ? dir : L"\\\\?\\" + dir;
	WIN32_FIND_DATAW entry;
	HANDLE find = FindFirstFileW((long_dir + L"\\*").c_str(), &entry);
	if (find != INVALID_HANDLE_VALUE) {
		do {
			const std::wstring name = entry.cFileName;
			if (name == L"." || name == L"..")
				continue;
			const std::wstring path = long_dir + L"\\" + name;
			if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
				RemoveTree(path);
			else
				DeleteFileW(path.c_str());
		} while (FindNextFileW(find, &entry));
		FindClose(find);
	}
	RemoveDirectoryW(long_dir.c_str());
}

void WriteFile(const std::wstring &path)
{
	HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
	ASSERT_NE(file, INVALID_HANDLE_VALUE) << Narrow(path);
	DWORD written = 0;
	::WriteFile(file, "ATF", 3, &written, nullptr);
	CloseHandle(file);
}

// Runs `program` with `currentDir` and PATH set to `path`; returns its output.
std::string RunProgram(const std::wstring &program, const std::wstring &currentDir, const std::wstring &path)
{
	SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
	HANDLE readEnd = nullptr, writeEnd = nullptr;
	if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0))
		return "<no pipe>";
	SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

	std::wstring system(MAX_PATH, L'\0');
	system.resize(GetSystemDirectoryW(system.data(), MAX_PATH));
	const std::wstring pathValue = path + L";" + system;
	SetEnvironmentVariableW(L"PATH", pathValue.c_str()); // inherited by the child

	STARTUPINFOW startup{};
	startup.cb = sizeof startup;
	startup.dwFlags = STARTF_USESTDHANDLES;
	startup.hStdOutput = writeEnd;
	startup.hStdError = writeEnd;
	startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
	PROCESS_INFORMATION process{};
	std::wstring commandLine = L"\"" + program + L"\"";
	const BOOL started = CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
	                                    currentDir.c_str(), &startup, &process);
	CloseHandle(writeEnd);
	std::string output;
	if (started) {
		char buffer[512];
		DWORD got = 0;
		while (ReadFile(readEnd, buffer, sizeof buffer, &got, nullptr) && got > 0)
			output.append(buffer, got);
		WaitForSingleObject(process.hProcess, 30000);
		CloseHandle(process.hProcess);
		CloseHandle(process.hThread);
	} else {
		output = "<not started: " + std::to_string(GetLastError()) + ">";
	}
	CloseHandle(readEnd);
	std::string lines; // text mode gives \r\n
	for (char c : output)
		if (c != '\r')
			lines.push_back(c);
	return lines;
}

class SearchOrderTest : public ::testing::Test {
protected:
	static void SetUpTestSuite()
	{
		wchar_t temp[MAX_PATH];
		GetTempPathW(MAX_PATH, temp);
		root_ = std::wstring(temp) + L"quasel-search-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
		        std::to_wstring(GetTickCount64());
		for (const std::wstring &dir : {root_, Prog(), Cur(), OnPath()})
			CreateDirectoryW(dir.c_str(), nullptr);
		const std::wstring here = ProgramDirectory();
		for (const wchar_t *name : {L"attach_probe.exe", L"Quasel.dll", L"Brantor.dll"})
			CopyFileW((here + name).c_str(), (Prog() + L"\\" + name).c_str(), FALSE);
	}
	static void TearDownTestSuite() { RemoveTree(root_); }
	void SetUp() override
	{
		for (const std::wstring &dir : {Prog(), Cur(), OnPath()})
			DeleteFileW((dir + L"\\Quasel.atf").c_str());
	}

	static std::wstring Prog() { return root_ + L"\\prog"; }
	static std::wstring Cur() { return root_ + L"\\cur"; }
	static std::wstring OnPath() { return root_ + L"\\onpath"; }
	static std::string Module(const std::wstring &dir) { return Narrow(dir) + "\\Quasel.atf"; }

	static std::string Attach(const std::wstring &path = OnPath())
	{
		return RunProgram(Prog() + L"\\attach_probe.exe", Cur(), path);
	}

	static std::wstring root_;
};
std::wstring SearchOrderTest::root_;

TEST_F(SearchOrderTest, ProgramDirectoryBeatsCurrentDirectoryAndPath)
{
	for (const std::wstring &dir : {Prog(), Cur(), OnPath()})
		WriteFile(dir + L"\\Quasel.atf");
	EXPECT_EQ(Attach(), "result=0\ndownload=" + Module(Prog()) + "\n");
}

TEST_F(SearchOrderTest, CurrentDirectoryBeatsPath)
{
	WriteFile(Cur() + L"\\Quasel.atf");
	WriteFile(OnPath() + L"\\Quasel.atf");
	EXPECT_EQ(Attach(), "result=0\ndownload=" + Module(Cur()) + "\n");
}

TEST_F(SearchOrderTest, PathIsSearchedLast)
{
	WriteFile(OnPath() + L"\\Quasel.atf");
	EXPECT_EQ(Attach(), "result=0\ndownload=" + Module(OnPath()) + "\n");
}

TEST_F(SearchOrderTest, NotFoundAnywhereGivesNoFileAndNoBoardCall) { EXPECT_EQ(Attach(), "result=-65534\n"); }

// SearchPathA takes a directory of the module's name as found: Quasel asks
// the board library to download it (which gives BRT_ERROR_FILE_IS_DIR), and
// a file of that name further on is not reached.
TEST_F(SearchOrderTest, DirectoryOfTheModulesNameIsFoundAsIs)
{
	const std::wstring dir = Prog() + L"\\Quasel.atf";
	ASSERT_TRUE(CreateDirectoryW(dir.c_str(), nullptr)) << GetLastError();
	WriteFile(OnPath() + L"\\Quasel.atf");
	const std::string out = Attach();
	RemoveDirectoryW(dir.c_str());
	EXPECT_EQ(out, "result=0\ndownload=" + Module(Prog()) + "\n");
}

// A PATH directory whose Quasel.atf has a full path of `length` characters.
std::wstring DeepDirectory(const std::wstring &parent, std::size_t length)
{
	std::wstring deep = parent + L"\\";
	deep.append(length - std::wstring(L"\\Quasel.atf").size() - deep.size(), L'd');
	return deep;
}

TEST_F(SearchOrderTest, FoundPathMustFitThe260CharacterBuffer)
{
	// 259 characters and the terminator fit; one more is a path not found.
	for (const std::size_t length : {259u, 260u}) {
		const std::wstring deep = DeepDirectory(OnPath(), length);
		const std::wstring dir = L"\\\\?\\" + deep, module = dir + L"\\Quasel.atf";
		EXPECT_TRUE(CreateDirectoryW(dir.c_str(), nullptr)) << GetLastError();
		WriteFile(module);
		const std::string expected = length < 260 ? "result=0\ndownload=" + Narrow(deep) + "\\Quasel.atf\n" : "result=-65534\n";
		EXPECT_EQ(Attach(deep), expected) << length << " characters";
		RemoveTree(dir);
	}
}

} // namespace
