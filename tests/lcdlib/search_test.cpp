// The module search: program directory, then current directory, then the
// data directories, then PATH; only readable regular files count.
#include <gtest/gtest.h>

#include "module_search.h"
#include "temp_dir.h"

namespace {

using quasel::SearchEnvironment;

class ModuleSearchTest : public ::testing::Test {
protected:
	// Must stay the first member: members are initialised in order of declaration, and the
	// directories below are made through it.
	board_testing::TempDir tmp;
	std::string program = tmp.MakeDir("program");
	std::string current = tmp.MakeDir("current");
	std::string data = tmp.MakeDir("data");
	std::string path1 = tmp.MakeDir("path1");
	std::string path2 = tmp.MakeDir("path2");

	// Built anew on each call, so a test can assign another directory to program and the next
	// search uses it.
	SearchEnvironment Env() const { return {program, current, {data}, path1 + ":" + path2}; }

	std::string Find() const
	{
		char out[quasel::kMaxPath];
		if (!quasel::FindInDirectories(quasel::SearchDirectories(Env()), quasel::kModuleFileName, out))
			return "<none>";
		return out;
	}
	std::string Place(const std::string &dir, unsigned mode = 0644) const
	{
		// MakeFile takes a path relative to the temporary directory, so the prefix and its slash
		// are cut off: "<tmp>/path1" becomes "path1/Quasel.atf".
		return tmp.MakeFile(dir.substr(tmp.Path().size() + 1) + "/Quasel.atf", "module", mode);
	}
};

TEST_F(ModuleSearchTest, EachPlaceBeatsTheOnesAfterIt)
{
	// Fill from the back: each new copy must take over.
	for (const std::string *dir : {&path2, &path1, &data, &current, &program})
		EXPECT_EQ(Find(), Place(*dir));
}

TEST_F(ModuleSearchTest, NothingFoundLeavesAnEmptyPath)
{
	// The old text shows that a failed search clears the buffer and does not just leave it alone.
	char out[quasel::kMaxPath] = "stale";
	EXPECT_FALSE(quasel::FindInDirectories(quasel::SearchDirectories(Env()), "Quasel.atf", out));
	EXPECT_STREQ(out, "");
}

TEST_F(ModuleSearchTest, DirectoriesAndUnreadableFilesArePassedOver)
{
	// A directory with the module's name comes first and a file with no read permission second.
	// The search has to go past both and take the copy in path1.
	tmp.MakeDir("program/Quasel.atf");
	Place(current, 0000);
	const std::string expected = Place(path1);
	EXPECT_EQ(Find(), expected);
}

TEST_F(ModuleSearchTest, NameMatchesExactly)
{
	tmp.MakeFile("program/quasel.atf");
	tmp.MakeFile("program/Quasel.atf.bak");
	tmp.MakeFile("program/Quasel");
	EXPECT_EQ(Find(), "<none>");
}

TEST_F(ModuleSearchTest, PathThatDoesNotFitTheBufferIsPassedOver)
{
	// Grows the directory in short steps until its full path alone reaches kMaxPath, so the
	// module's path cannot fit. The file does exist there; only the length rules it out.
	std::string deep = "deep";
	while (tmp.Path().size() + deep.size() < quasel::kMaxPath)
		deep += "/ddddddddddddddddddd";
	Place(tmp.MakeDir(deep));
	program = tmp.Path() + "/" + deep;
	const std::string expected = Place(current);
	EXPECT_EQ(Find(), expected);
}

TEST(SearchDirectories, PathEntriesInOrderRelativeOnesAgainstTheCurrentDirectory)
{
	// The empty entry between the two colons stands for the current directory, and rel/dir is
	// joined to it. /home/u therefore appears twice: duplicates are kept.
	const SearchEnvironment env{
	    "/opt/prog", "/home/u", {"/usr/local/share/quasel", "/usr/share/quasel"}, "/bin::rel/dir:/usr/bin"};
	const std::vector<std::string> expected{"/opt/prog", "/home/u", "/usr/local/share/quasel", "/usr/share/quasel",
	                                        "/bin",      "/home/u", "/home/u/rel/dir",         "/usr/bin"};
	EXPECT_EQ(quasel::SearchDirectories(env), expected);
}

TEST(SearchDirectories, EmptyPathAddsNothing)
{
	// An empty PATH as a whole adds no entry, unlike an empty entry inside a longer PATH.
	const SearchEnvironment env{"/p", "/c", {}, ""};
	EXPECT_EQ(quasel::SearchDirectories(env), (std::vector<std::string>{"/p", "/c"}));
}

TEST(SearchEnvironment, ProgramDirectoryIsTheRunningProgramsNotTheLibrarys)
{
	const auto env = quasel::CurrentSearchEnvironment();
	EXPECT_EQ(env.programDir, std::string(TEST_PROGRAM_DIR));
	ASSERT_FALSE(env.dataDirs.empty());
	EXPECT_EQ(env.dataDirs.back(), "/usr/share/quasel");
}

} // namespace
