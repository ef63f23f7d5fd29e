// The session: message boxes answered and recorded, icons drawn noted,
// modal scripts run; the same on every platform.
#include <memory>

#include "afxtest.h"
#include "core/hooks.h"
#include "testing/modal_scripts.h"

namespace afxtest {
namespace {

struct Records {
	std::vector<MessageBoxRecord> boxes;
	std::vector<DrawnIcon> icons;
	std::function<void(const MessageBoxRecord &)> observer;
};

Records &TheRecords()
{
	static Records records;
	return records;
}

// The toolkit of the sessions; it ends with the session that started it.
std::shared_ptr<void> &Toolkit()
{
	static std::shared_ptr<void> toolkit;
	return toolkit;
}

std::string OwnerCaption(CWnd *owner)
{
	if (!owner)
		return "";
	CString caption;
	owner->GetWindowText(caption);
	return caption.ToUtf8();
}

} // namespace

Session::Session()
{
	// Starts a toolkit only when none is held; the destructor lets it go, so a later session asks
	// for one again.
	if (!Toolkit())
		Toolkit() = StartSessionToolkit();
	AfxWinInit(0, nullptr);
	afx_detail::SetMessageBoxPresenter([](const afx_detail::MessageBoxRequest &request) {
		// The icon is cut out of type by mask: MB_OKCANCEL | MB_ICONWARNING is recorded with
		// MB_ICONWARNING. Whatever buttons were asked for, the record lists OK and the caller gets
		// IDOK.
		MessageBoxRecord record{
		    request.text, request.caption, request.type, request.type & MB_ICONMASK, {"OK"}, OwnerCaption(request.owner)};
		Records &records = TheRecords();
		// Stored before the observer runs, so the observer already finds this box in
		// MessageBoxes(). It is handed the local record, which stays valid even if the list is
		// cleared or grows meanwhile.
		records.boxes.push_back(record);
		if (records.observer)
			records.observer(record);
		return IDOK;
	});
	afx_detail::SetDrawIconObserver([](int x, int y, HICON icon) { TheRecords().icons.push_back({x, y, icon}); });
	afx_detail::SetModalObserver(RunModalScript);
}

Session::~Session()
{
	afx_detail::SetMessageBoxPresenter({});
	afx_detail::SetDrawIconObserver({});
	afx_detail::SetModalObserver({});
	afx_detail::SetSocketStarter({});
	ClearModalScripts();
	TheRecords() = Records{};
	Toolkit().reset();
}

const std::vector<MessageBoxRecord> &Session::MessageBoxes() const { return TheRecords().boxes; }
void Session::ClearMessageBoxes() { TheRecords().boxes.clear(); }
void Session::OnMessageBox(std::function<void(const MessageBoxRecord &)> observer)
{
	TheRecords().observer = std::move(observer);
}
// A socket start that fails in place of the platform's, or the platform's again.
void Session::SetSocketInitFails(bool fails)
{
	afx_detail::SetSocketStarter(fails ? afx_detail::SocketStarter([](WSADATA *) -> BOOL { return FALSE; })
	                                   : afx_detail::SocketStarter());
}
const std::vector<DrawnIcon> &Session::DrawnIcons() const { return TheRecords().icons; }
void Session::ClearDrawnIcons() { TheRecords().icons.clear(); }

} // namespace afxtest
