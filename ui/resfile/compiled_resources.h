// Everything the dialog library uses from a compiled resource file: dialog
// templates, strings, icons and the version block. Resources of other types
// (manifests, bitmaps, ...) are passed over.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "afx_resources.h"
#include "resfile/text_store.h"
#include "resfile/version_block.h"

namespace afxres {

struct CompiledResources {
	std::vector<Dialog> dialogs;
	std::vector<String> strings;
	std::vector<Icon> icons;
	std::optional<VersionInfo> version;         // VS_VERSION_INFO (1)
	std::span<const std::uint8_t> versionBlock; // its bytes, a view into the file
	TextStore store;                            // the texts, pixels and PNGs the above point to
};

// Reads and checks the whole file. Throws FormatError naming what is wrong.
// The result's texts live in its store; versionBlock views the input.
std::unique_ptr<CompiledResources> ReadCompiledResources(std::span<const std::uint8_t> bytes);

} // namespace afxres
