/*
 * Collects the command's stdout through popen in chunks; if popen fails, the result is an empty
 * string.
 */
#include "run_command.h"

#include <array>
#include <cstdio>
#include <memory>

std::string RunCommand(const std::string &command)
{
	std::unique_ptr<FILE, int (*)(FILE *)> pipe(popen(command.c_str(), "r"), pclose);
	std::string out;
	std::array<char, 4096> chunk{};
	while (pipe && fgets(chunk.data(), chunk.size(), pipe.get()))
		out += chunk.data();
	return out;
}
