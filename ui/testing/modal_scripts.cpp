// Scripts run inside a dialog's modal loop, once it is shown: the test
// seam's modal observer (core/hooks.h) runs them, on every platform.
#include "testing/modal_scripts.h"

#include <vector>

#include "afxtest.h"
#include "core/dialog_state.h"

namespace afxtest {
namespace {

struct PendingScript {
	CDialog *dialog; // this dialog, or any built on idTemplate
	UINT idTemplate;
	std::function<void(Driver &)> script;
	bool *stillOpen;
};

std::vector<PendingScript> &Pending()
{
	static std::vector<PendingScript> pending;
	return pending;
}

} // namespace

void RunModalScript(CDialog &dialog)
{
	auto &pending = Pending();
	for (auto it = pending.begin(); it != pending.end(); ++it) {
		if (it->dialog ? it->dialog != &dialog : it->idTemplate != dialog.m_nIDTemplate)
			continue;
		const PendingScript script = *it;
		pending.erase(it);
		Driver driver(dialog);
		script.script(driver);
		driver.ProcessEvents();
		const bool open = dialog.GetSafeHwnd() && !afx_detail::HasEnded(dialog);
		if (script.stillOpen)
			*script.stillOpen = open;
		if (open)
			dialog.EndDialog(IDCANCEL);
		return;
	}
}

void ClearModalScripts() { Pending().clear(); }

INT_PTR RunModal(CDialog &dialog, const std::function<void(Driver &)> &script, bool *stillOpen)
{
	if (stillOpen)
		*stillOpen = false;
	Pending().push_back({&dialog, 0, script, stillOpen});
	const INT_PTR result = dialog.DoModal();
	// A dialog that ended before it was shown leaves its script unused.
	auto &pending = Pending();
	for (auto it = pending.begin(); it != pending.end(); ++it) {
		if (it->dialog == &dialog) {
			pending.erase(it);
			break;
		}
	}
	return result;
}

void WhenShown(UINT idTemplate, std::function<void(Driver &)> script)
{
	Pending().push_back({nullptr, idTemplate, std::move(script), nullptr});
}

} // namespace afxtest
