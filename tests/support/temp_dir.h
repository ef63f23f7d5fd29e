// A fresh private directory under $TMPDIR (or /tmp; on Windows the user's
// temporary folder) for a test or benchmark, removed with everything in it
// when the object goes. On Unix it is 0700.
#pragma once

#include <string>

namespace board_testing {

class TempDir {
public:
	TempDir(); // throws std::runtime_error when no directory can be made
	~TempDir();
	TempDir(const TempDir &) = delete;
	TempDir &operator=(const TempDir &) = delete;

	const std::string &Path() const { return path_; }
	// Creates Path()/relative (and missing parents) and returns its full path.
	std::string MakeDir(const std::string &relative) const;
	// Writes Path()/relative with `content` and the permission bits `mode`.
	std::string MakeFile(const std::string &relative, const std::string &content = "x", unsigned mode = 0644) const;

private:
	std::string path_;
};

} // namespace board_testing
