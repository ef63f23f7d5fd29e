// Where the library looks for the boards file, and what it makes of a file
// that is missing, unreadable or a directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "boards_location.h"

namespace {

namespace fs = std::filesystem;

class SearchOrder : public testing::Test {
protected:
	void SetUp() override
	{
		root_ = fs::temp_directory_path() / ("boards-search-" + std::to_string(::getpid()));
		fs::remove_all(root_);
		fs::create_directories(root_);
		for (const char *name : {"BRANTOR_BOARDS", "XDG_CONFIG_HOME", "HOME"})
			if (const char *value = std::getenv(name))
				saved_.emplace_back(name, value);
		::unsetenv("BRANTOR_BOARDS");
		::unsetenv("XDG_CONFIG_HOME");
		::setenv("HOME", (root_ / "home").c_str(), 1);
	}
	void TearDown() override
	{
		for (const auto &[name, value] : saved_)
			::setenv(name.c_str(), value.c_str(), 1);
		fs::remove_all(root_);
	}
	fs::path Write(const fs::path &relative, const std::string &text)
	{
		const fs::path path = root_ / relative;
		fs::create_directories(path.parent_path());
		std::ofstream(path) << text;
		return path;
	}
	static std::vector<std::string> Paths()
	{
		std::vector<std::string> paths;
		for (const auto &place : boards::SearchOrder())
			paths.push_back(place.path);
		return paths;
	}

	fs::path root_;
	std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(SearchOrder, HomeConfigThenSystem)
{
	EXPECT_EQ(Paths(),
	          (std::vector<std::string>{(root_ / "home/.config/brantor/boards.conf").string(), "/etc/brantor/boards.conf"}));
}

TEST_F(SearchOrder, XdgConfigHomeTakesThePlaceOfHomeConfig)
{
	::setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
	EXPECT_EQ(Paths(), (std::vector<std::string>{(root_ / "xdg/brantor/boards.conf").string(), "/etc/brantor/boards.conf"}));
	// A relative XDG_CONFIG_HOME is ignored, as the XDG base directory
	// rules say.
	::setenv("XDG_CONFIG_HOME", "relative/config", 1);
	EXPECT_EQ(Paths().front(), (root_ / "home/.config/brantor/boards.conf").string());
}

TEST_F(SearchOrder, BrantorBoardsIsTheOnlyPlaceWhenSet)
{
	::setenv("XDG_CONFIG_HOME", (root_ / "xdg").c_str(), 1);
	::setenv("BRANTOR_BOARDS", "/somewhere/my.conf", 1);
	EXPECT_EQ(Paths(), (std::vector<std::string>{"/somewhere/my.conf"}));
	::setenv("BRANTOR_BOARDS", "", 1); // empty counts as unset
	EXPECT_EQ(Paths().front(), (root_ / "xdg/brantor/boards.conf").string());
}

TEST_F(SearchOrder, TheFirstPlaceWithAFileIsRead)
{
	const auto second = Write("b.conf", "board 1 virtual\n");
	const std::vector<boards::SearchPlace> places = {{(root_ / "missing.conf").string(), "first"},
	                                                 {second.string(), "second"},
	                                                 {Write("c.conf", "board 2 virtual\n").string(), "third"}};
	const auto found = boards::LoadBoardsFile(places);
	ASSERT_EQ(found.state, boards::FileState::Read);
	EXPECT_EQ(found.place.source, "second");
	EXPECT_NE(found.content.Find(1), nullptr);
	EXPECT_EQ(found.content.Find(2), nullptr);
}

TEST_F(SearchOrder, NoFileAnywhereLeavesEveryBoardVirtual)
{
	const auto found = boards::LoadBoardsFile({{(root_ / "a.conf").string(), "a"}, {(root_ / "no/dir/b.conf").string(), "b"}});
	EXPECT_EQ(found.state, boards::FileState::None);
}

TEST_F(SearchOrder, AFileThatCannotBeReadStopsTheSearch)
{
	fs::create_directories(root_ / "dir.conf");
	const auto later = Write("later.conf", "board 0 virtual\n").string();
	auto found = boards::LoadBoardsFile({{(root_ / "dir.conf").string(), "a"}, {later, "b"}});
	EXPECT_EQ(found.state, boards::FileState::Unreadable);
	EXPECT_EQ(found.place.source, "a");
	EXPECT_NE(found.why.find("directory"), std::string::npos);

	if (::geteuid() != 0) { // root reads any file
		const auto closed = Write("closed.conf", "board 0 virtual\n");
		fs::permissions(closed, fs::perms::none);
		found = boards::LoadBoardsFile({{closed.string(), "a"}, {later, "b"}});
		EXPECT_EQ(found.state, boards::FileState::Unreadable);
		EXPECT_NE(found.why.find("cannot be read"), std::string::npos);
	}
}

// The file says which devices programs write to: one that anyone may write,
// or another user's, opens no board.
TEST_F(SearchOrder, AFileOthersMayWriteIsNotBelieved)
{
	const auto open = Write("open.conf", "board 0 virtual\n");
	fs::permissions(open, fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_write);
	auto found = boards::LoadBoardsFile({{open.string(), "a"}});
	EXPECT_EQ(found.state, boards::FileState::Unreadable);
	EXPECT_EQ(found.why, "anyone may write it");

	fs::permissions(open, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write | fs::perms::others_read);
	found = boards::LoadBoardsFile({{open.string(), "a"}});
	EXPECT_EQ(found.state, boards::FileState::Read);
	if (::geteuid() == 0 && ::chown(open.c_str(), 65534, 65534) == 0) { // nobody's
		found = boards::LoadBoardsFile({{open.string(), "a"}});
		EXPECT_EQ(found.state, boards::FileState::Unreadable);
		EXPECT_EQ(found.why, "it belongs to another user");
	}
}

TEST_F(SearchOrder, EnvironmentPicksTheFile)
{
	Write("home/.config/brantor/boards.conf", "board 5 virtual\n");
	auto found = boards::LoadBoardsFile();
	ASSERT_EQ(found.state, boards::FileState::Read);
	EXPECT_EQ(found.place.source, "HOME");
	EXPECT_NE(found.content.Find(5), nullptr);

	::setenv("BRANTOR_BOARDS", Write("named.conf", "board 6 virtual\n").c_str(), 1);
	found = boards::LoadBoardsFile();
	EXPECT_EQ(found.place.source, "BRANTOR_BOARDS");
	EXPECT_NE(found.content.Find(6), nullptr);
}

} // namespace
