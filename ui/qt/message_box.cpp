/*
 * Shows a message box with an icon chosen from type and waits until it is closed, converting the
 * texts from code page 932 for Qt.
 */
#include <QMessageBox>

#include "core/codepage.h"
#include "core/platform.h"
#include "qt/window.h"

namespace afx_detail {

int ShowPlatformMessageBox(CWnd *owner, LPCTSTR text, LPCTSTR caption, UINT type)
{
	QMessageBox::Icon icon = QMessageBox::NoIcon;
	switch (type & MB_ICONMASK) {
	case MB_ICONHAND: icon = QMessageBox::Critical; break;
	case MB_ICONQUESTION: icon = QMessageBox::Question; break;
	case MB_ICONEXCLAMATION: icon = QMessageBox::Warning; break;
	case MB_ICONASTERISK: icon = QMessageBox::Information; break;
	default: break;
	}
	// A null ownerWindow is allowed and leaves the box without a parent.
	Window *ownerWindow = Window::Of(owner);
	QMessageBox box(icon, QString::fromStdString(Cp932ToUtf8(caption)), QString::fromStdString(Cp932ToUtf8(text)),
	                QMessageBox::NoButton, ownerWindow ? ownerWindow->widget : nullptr);
	box.addButton("OK", QMessageBox::AcceptRole);
	box.setWindowModality(Qt::ApplicationModal);
	box.exec();
	// OK is the only button, so there is no other result to report.
	return IDOK;
}

} // namespace afx_detail
