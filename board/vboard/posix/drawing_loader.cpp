#include "drawing_loader.h"

#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>

namespace vboard {
namespace {

struct Loaded {
	const vboard_drawing::Module *module = nullptr;
	std::string error;
};

// The directory of this program's own file, with its trailing slash.
std::string ProgramDir()
{
	char path[PATH_MAX];
	const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
	if (length <= 0)
		return {};
	const std::string file(path, static_cast<size_t>(length));
	return file.substr(0, file.rfind('/') + 1);
}

Loaded Load()
{
	const std::string dir = ProgramDir();
	if (dir.empty())
		return {nullptr, "cannot find vboard's own file to load its drawing module beside it"};
	const std::string path = dir + VBOARD_DRAWING_MODULE;
	// Lazy binding, as for libraries loaded at exec: the module was linked
	// with no undefined symbol, so none can be missing later.
	void *handle = ::dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
	if (!handle)
		return {nullptr, "cannot load the drawing module: " + std::string(::dlerror())};
	using Entry = const vboard_drawing::Module *(*)();
	const auto entry = reinterpret_cast<Entry>(::dlsym(handle, VBOARD_DRAWING_ENTRY));
	const vboard_drawing::Module *module = entry ? entry() : nullptr;
	if (!module || module->version != vboard_drawing::kInterfaceVersion)
		return {nullptr, path + " is not the drawing module of this vboard"};
	return {module, {}};
}

} // namespace

const vboard_drawing::Module *Drawing(std::string &error)
{
	static const Loaded loaded = Load();
	error = loaded.error;
	return loaded.module;
}

} // namespace vboard
