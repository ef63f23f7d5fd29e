// Runs Orbelin's main dialog offscreen against the recording board library,
// with a module file where the search finds it.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "afxtest.h"
#include "orbelin_dlg.h"
#include "recorder.h"
#include "testing/temp_dir.h"

class DialogTest : public ::testing::Test {
protected:
	using Op = brantor_double::Op;
	static constexpr uint32_t kHandle = brantor_double::Recorder::kDefaultHandle;

	afxtest::Session session;
	board_testing::TempDir tmp;
	std::string moduleDir = tmp.MakeDir("module");
	std::string emptyDir = tmp.MakeDir("empty");

	void SetUp() override
	{
		recorder().Reset();
		tmp.MakeFile("module/Quasel.atf", "module");
		ASSERT_EQ(chdir(moduleDir.c_str()), 0);
		setenv("PATH", emptyDir.c_str(), 1);
	}
	void TearDown() override
	{
		recorder().Reset();
		ASSERT_EQ(chdir("/"), 0);
	}

	void RemoveModule() { ASSERT_EQ(chdir(emptyDir.c_str()), 0); }

	static brantor_double::Recorder &recorder() { return brantor_double::Recorder::Instance(); }
	static const std::vector<brantor_double::Call> &calls() { return recorder().Calls(); }

	// The calls made since `from`, as (op, code, param1) for user commands.
	static std::vector<brantor_double::Call> CallsSince(std::size_t from)
	{
		return {calls().begin() + static_cast<std::ptrdiff_t>(std::min(from, calls().size())), calls().end()};
	}

	// Runs the dialog with `script` inside its modal loop.
	INT_PTR Run(COrbelinDlg &dlg, const std::function<void(afxtest::Driver &)> &script)
	{
		return afxtest::RunModal(dlg, script);
	}
};

inline std::string Bytes(const brantor_double::Call &call)
{
	return std::string(call.data.begin(), call.data.end());
}

inline bool IsUserCommand(const brantor_double::Call &call, uint32_t code, uint32_t param1)
{
	return call.op == brantor_double::Op::ATFUserCommand && call.code == code && call.param1 == param1;
}
