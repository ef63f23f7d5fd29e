#include "temp_dir.h"

#include <filesystem>
#include <fstream>

#include "fresh_dir.h"

namespace board_testing {

TempDir::TempDir() : path_(MakeFreshDir((std::filesystem::temp_directory_path() / "orbelin-test-").string())) {}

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
	std::ofstream(file) << content;
	std::error_code ignored;
	std::filesystem::permissions(file, static_cast<std::filesystem::perms>(mode), std::filesystem::perm_options::replace,
	                             ignored);
	return file.string();
}

} // namespace board_testing
