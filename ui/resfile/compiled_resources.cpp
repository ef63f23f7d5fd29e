/*
 * Splits the file into raw resources, then hands each one to the reader for its type and collects
 * the results in file order. The icon images are indexed before that loop, so a group may come
 * ahead of its images in the file. An error anywhere ends the reading with no partial result.
 */
#include "resfile/compiled_resources.h"

#include <string>

#include "resfile/dialog_template.h"
#include "resfile/format_error.h"
#include "resfile/icon_group.h"
#include "resfile/res_file.h"
#include "resfile/string_block.h"

namespace afxres {
namespace {

constexpr std::uint16_t kVersionInfoId = 1;

// Dialogs, strings and icons are looked up by number only.
std::uint16_t NumericName(const RawResource &resource, const char *kind)
{
	if (!resource.name.numeric)
		throw FormatError(std::string(kind) + " " + resource.name.Describe() + ": only numeric ids can be looked up");
	return resource.name.id;
}

void ReadOne(const RawResource &r, IconImages &images, CompiledResources &out)
{
	if (!r.type.numeric)
		return;
	switch (r.type.id) {
	case kTypeDialog: out.dialogs.push_back(ReadDialogTemplate(r.data, NumericName(r, "dialog"), out.store)); break;
	case kTypeString:
		for (auto &[id, text] : ReadStringBlock(r.data, NumericName(r, "string block")))
			out.strings.push_back(String{id, out.store.Keep(std::move(text))});
		break;
	case kTypeGroupIcon: out.icons.push_back(ReadIconGroup(r.data, NumericName(r, "icon group"), images)); break;
	case kTypeVersion:
		// Version blocks with another id are passed over before the check for a second one, so
		// they never count as duplicates.
		if (NumericName(r, "version block") != kVersionInfoId)
			break;
		if (out.version)
			throw FormatError("version block: there are two");
		out.version = ReadVersionBlock(r.data);
		out.versionBlock = r.data;
		break;
	default: break; // images of icon groups are read with their group; other types are not used
	}
}

} // namespace

std::unique_ptr<CompiledResources> ReadCompiledResources(std::span<const std::uint8_t> bytes)
{
	const std::vector<RawResource> all = ReadResFile(bytes);
	auto out = std::make_unique<CompiledResources>();
	// The images write into the result's own store, so the result must exist first and its store
	// must stay where it is while they are in use.
	IconImages images(all, out->store);
	for (const RawResource &r : all)
		ReadOne(r, images, *out);
	return out;
}

} // namespace afxres
