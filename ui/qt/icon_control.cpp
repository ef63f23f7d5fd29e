/*
 * Shows an icon resource in a label that lets the mouse through to what is beneath and stays empty
 * if no icon is loaded.
 */
#include "qt/icon_control.h"

#include <QLabel>

#include "afx/winapp.h"
#include "qt/dialog_window.h"
#include "qt/icon.h"

namespace afx_detail {
namespace {

QLabel *MakeIcon(const afxres::Control &c, QWidget *parent)
{
	auto *label = new QLabel(parent);
	label->setAttribute(Qt::WA_TransparentForMouseEvents);
	if (HICON icon = LoadIconResource(c.icon))
		label->setPixmap(icon->big);
	return label;
}

} // namespace

IconControl::IconControl(CWnd &w, const afxres::Control &c, DialogWindow &dialog)
    : Window(w, MakeIcon(c, dialog.widget), c.id, c.style, &dialog)
{
}

void IconControl::Place(const QRect &rect)
{
	widget->setGeometry(rect);
	// Comes after setGeometry, so the icon size replaces the template's and only the position
	// remains.
	widget->resize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

} // namespace afx_detail
