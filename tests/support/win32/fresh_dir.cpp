// On Windows: a random name, taken when the directory is made under it;
// the user's temporary folder keeps it the user's own.
#include "fresh_dir.h"

#include <filesystem>
#include <random>
#include <stdexcept>

namespace board_testing {

std::string MakeFreshDir(const std::string &prefix)
{
	std::random_device random;
	for (int attempt = 0; attempt < 100; ++attempt) {
		const std::string path = prefix + std::to_string(random() % 1000000000u);
		std::error_code error;
		if (std::filesystem::create_directory(path, error))
			return path;
		if (error)
			break;
	}
	throw std::runtime_error("cannot make a directory like " + prefix);
}

} // namespace board_testing
