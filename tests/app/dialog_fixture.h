// Runs Orbelin's main dialog in-process (offscreen on Linux, on the dialog
// manager under Wine on Windows) against the recording board library, with
// a module file where the search finds it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "afxtest.h"
#include "orbelin_dlg.h"
#include "recorder.h"

// A fresh folder under the system's temporary folder, removed with what it
// holds when the object goes.
class TestFolder {
public:
	TestFolder()
	    : path_(std::filesystem::temp_directory_path() / ("orbelin-dialog-test-" + std::to_string(std::random_device()())))
	{
		std::filesystem::create_directories(path_);
	}
	~TestFolder()
	{
		std::error_code ignored;
		std::filesystem::remove_all(path_, ignored);
	}
	TestFolder(const TestFolder &) = delete;
	TestFolder &operator=(const TestFolder &) = delete;

	std::string Path() const { return path_.string(); }
	std::string MakeDir(const std::string &relative) const
	{
		std::filesystem::create_directories(path_ / relative);
		return (path_ / relative).string();
	}
	std::string MakeFile(const std::string &relative, const std::string &content) const
	{
		std::ofstream(path_ / relative, std::ios::binary) << content;
		return (path_ / relative).string();
	}

private:
	std::filesystem::path path_;
};

// The program's search path, so that only the test's folders hold a module.
inline void SetSearchPath(const std::string &dir)
{
#ifdef _WIN32
	_putenv_s("PATH", dir.c_str());
#else
	setenv("PATH", dir.c_str(), 1);
#endif
}

class DialogTest : public ::testing::Test {
protected:
	using Op = brantor_double::Op;
	static constexpr uint32_t kHandle = brantor_double::Recorder::kDefaultHandle;

	afxtest::Session session;
	TestFolder tmp;
	std::string moduleDir = tmp.MakeDir("module");
	std::string emptyDir = tmp.MakeDir("empty");

	void SetUp() override
	{
		recorder().Reset();
		tmp.MakeFile("module/Quasel.atf", "module");
		std::filesystem::current_path(moduleDir);
		SetSearchPath(emptyDir);
	}
	void TearDown() override
	{
		recorder().Reset();
		std::filesystem::current_path(std::filesystem::temp_directory_path());
	}

	void RemoveModule() { std::filesystem::current_path(emptyDir); }

	static brantor_double::Recorder &recorder() { return brantor_double::Recorder::Instance(); }
	static const std::vector<brantor_double::Call> &calls() { return recorder().Calls(); }

	// The calls made since `from`, as (op, code, param1) for user commands.
	static std::vector<brantor_double::Call> CallsSince(std::size_t from)
	{
		return {calls().begin() + static_cast<std::ptrdiff_t>(std::min(from, calls().size())), calls().end()};
	}

	// Runs the dialog with `script` inside its modal loop.
	INT_PTR Run(COrbelinDlg &dlg, const std::function<void(afxtest::Driver &)> &script) { return afxtest::RunModal(dlg, script); }
};

inline std::string Bytes(const brantor_double::Call &call) { return std::string(call.data.begin(), call.data.end()); }

inline bool IsUserCommand(const brantor_double::Call &call, uint32_t code, uint32_t param1)
{
	return call.op == brantor_double::Op::ATFUserCommand && call.code == code && call.param1 == param1;
}
