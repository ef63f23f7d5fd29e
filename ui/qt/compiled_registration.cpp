// Registration of a compiled resource file: read it whole, then register
// what it holds, keeping its texts for the life of the process.
#include <memory>
#include <vector>

#include "afx_resources.h"
#include "resfile/compiled_resources.h"

namespace afxres {

void RegisterCompiled(const unsigned char *data, std::size_t size)
{
	// Kept until the process ends, as the registry's entries point into them.
	static auto &kept = *new std::vector<std::unique_ptr<CompiledResources>>;
	std::unique_ptr<CompiledResources> resources = ReadCompiledResources({data, size});
	for (const Dialog &dialog : resources->dialogs)
		Register(dialog);
	for (const String &string : resources->strings)
		Register(string);
	for (const Icon &icon : resources->icons)
		Register(icon);
	kept.push_back(std::move(resources));
}

} // namespace afxres
