/*
 * Keeps dialogs, icons and strings in three maps by id, filled by the Register overloads and read
 * by the Find functions.
 */
#include <map>
#include <string>

#include "afx_resources.h"
#include "core/codepage.h"
#include "core/platform.h"

namespace afxres {
namespace {

// Dialogs and icons are copied with their char pointers as they are, so the texts and pixel data
// behind these must stay alive; strings are copied in full.
struct Registry {
	std::map<UINT, Dialog> dialogs;
	std::map<UINT, Icon> icons;
	std::map<UINT, std::string> strings;
};

// Built on first use, so registrations from static objects of any
// translation unit find it ready.
Registry &TheRegistry()
{
	static Registry registry;
	return registry;
}

} // namespace

void Register(const Dialog &dialog) { TheRegistry().dialogs.insert_or_assign(dialog.id, dialog); }
void Register(const Icon &icon) { TheRegistry().icons.insert_or_assign(icon.id, icon); }
// A null text is stored as an empty string, so FindString returns nullptr only for an unknown id.
void Register(const String &string) { TheRegistry().strings.insert_or_assign(string.id, string.text ? string.text : ""); }
void Register(const StringTable &table)
{
	for (const String &s : table.strings)
		Register(s);
}

// The pointer stays valid when other ids are added, since map nodes don't move, but registering
// this id again changes what it points to.
const Dialog *FindDialog(UINT id)
{
	const auto &dialogs = TheRegistry().dialogs;
	const auto found = dialogs.find(id);
	return found == dialogs.end() ? nullptr : &found->second;
}

const Icon *FindIcon(UINT id)
{
	const auto &icons = TheRegistry().icons;
	const auto found = icons.find(id);
	return found == icons.end() ? nullptr : &found->second;
}

const char *FindString(UINT id)
{
	const auto &strings = TheRegistry().strings;
	const auto found = strings.find(id);
	// Points into the stored string, so replacing or removing this id can leave it dangling.
	return found == strings.end() ? nullptr : found->second.c_str();
}

void UnregisterString(UINT id) { TheRegistry().strings.erase(id); }

} // namespace afxres

// Resources registered as data: strings are UTF-8 there.
bool afx_detail::LoadResourceString(unsigned nID, std::string &text)
{
	const char *utf8 = afxres::FindString(nID);
	if (!utf8)
		return false;
	text = Utf8ToCp932(utf8);
	return true;
}
