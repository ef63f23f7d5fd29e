/*
 * Turns argv into an exit status: a parse error gives 2 on stderr, help wins over version, version
 * over show, and otherwise the result of runBoard is passed through.
 */
#include "command_line.h"

#include <cstdio>
#include <string>

#include "project_version.h"
#include "show.h"

namespace vboard {

int RunCommandLine(int argc, char **argv, int (*runBoard)(const Options &))
{
	Options options;
	std::string error;
	if (!ParseOptions(argc, argv, options, error)) {
		std::fprintf(stderr, "vboard: %s\n%s", error.c_str(), kUsage);
		return 2;
	}
	if (options.help) {
		std::printf("%s%s%s", kUsage, kOptionsHelp, GeometriesHelp().c_str());
		return 0;
	}
	if (options.version) {
		std::printf("vboard %s\n", PROJECT_VERSION_TEXT);
		return 0;
	}
	return options.show ? ShowCommand(options) : runBoard(options);
}

} // namespace vboard
