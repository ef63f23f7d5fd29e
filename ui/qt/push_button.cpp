/*
 * Turns a QPushButton's click into a WM_COMMAND message to the dialog. A click by the user and
 * BM_CLICK both end in the clicked signal, so the check for a modal dialog covers both.
 */
#include "qt/push_button.h"

#include <QPushButton>

#include "core/modal_stack.h"
#include "qt/dialog_window.h"
#include "qt/text.h"

namespace afx_detail {
namespace {

QPushButton *MakeButton(const afxres::Control &c, QWidget *parent)
{
	auto *button = new QPushButton(FromUtf8(c.text), parent);
	// Keeps Qt from moving the default look with the focus; DialogWindow::ShowDefaultLook decides
	// that.
	button->setAutoDefault(false);
	button->setDefault(c.kind == afxres::ControlKind::DefPushButton);
	button->setContextMenuPolicy(Qt::PreventContextMenu);
	return button;
}

} // namespace

PushButton::PushButton(CWnd &w, const afxres::Control &c, DialogWindow &dialog)
    : Window(w, MakeButton(c, dialog.widget), c.id, c.style, &dialog)
{
	CWnd *target = &dialog.wnd;
	const int nID = c.id;
	HWND hwnd = reinterpret_cast<HWND>(static_cast<Window *>(this));
	// The connection ends when the dialog's context object is destroyed, so the captured target is
	// not called after that.
	QObject::connect(static_cast<QPushButton *>(widget), &QPushButton::clicked, &dialog.context, [target, nID, hwnd] {
		if (IsBelowModal(target))
			return;
		target->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED), reinterpret_cast<LPARAM>(hwnd));
	});
}

void PushButton::SetText(LPCTSTR text) { static_cast<QPushButton *>(widget)->setText(FromCp932(text)); }
CString PushButton::Text() const { return ToCp932(static_cast<QPushButton *>(widget)->text()); }

LRESULT PushButton::ControlMessage(UINT message, WPARAM, LPARAM)
{
	if (message == BM_CLICK)
		static_cast<QPushButton *>(widget)->click();
	return 0;
}

} // namespace afx_detail
