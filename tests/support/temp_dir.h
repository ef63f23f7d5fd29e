// A fresh temporary directory, removed with everything in it.
#pragma once

#include <string>

class TempDir {
public:
	TempDir();
	~TempDir();
	TempDir(const TempDir &) = delete;
	TempDir &operator=(const TempDir &) = delete;

	const std::string &path() const { return path_; }
	// Creates dir/relative (and missing parents) and returns its full path.
	std::string MakeDir(const std::string &relative) const;
	// Writes a file with `content` and the permission bits `mode`.
	std::string MakeFile(const std::string &relative, const std::string &content = "x", unsigned mode = 0644) const;

private:
	std::string path_;
};
