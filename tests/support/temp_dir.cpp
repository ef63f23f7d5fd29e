/*
 * Makes a uniquely named directory and keeps its path, below which MakeDir and MakeFile create
 * their entries. The destructor removes the tree and ignores errors, so cleaning up does not fail
 * a test.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <sys/stat.h>

namespace board_testing {

TempDir::TempDir()
{
	std::string pattern = (std::filesystem::temp_directory_path() / "orbelin-test-XXXXXX").string();
	// mkdtemp writes the chosen name over the X's in place, so pattern then holds the real path.
	if (::mkdtemp(pattern.data()) == nullptr)
		throw std::runtime_error("cannot make a directory like " + pattern);
	path_ = pattern;
}

TempDir::~TempDir()
{
	// A test may have taken its own rights away to see what a reader does.
	std::error_code ignored;
	std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
	std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::MakeDir(const std::string &relative) const
{
	const auto dir = std::filesystem::path(path_) / relative;
	std::filesystem::create_directories(dir);
	return dir.string();
}

std::string TempDir::MakeFile(const std::string &relative, const std::string &content, unsigned mode) const
{
	const auto file = std::filesystem::path(path_) / relative;
	std::filesystem::create_directories(file.parent_path());
	// The temporary stream closes at the end of this statement, so the content is written before
	// chmod may take write permission away.
	std::ofstream(file) << content;
	::chmod(file.c_str(), mode);
	return file.string();
}

} // namespace board_testing
