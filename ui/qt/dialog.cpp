/*
 * Runs modal dialogs and supplies their default message handling, default id and focus stepping.
 * DoModal creates the window from its template, calls OnInitDialog, shows the window and runs a
 * local event loop until ExitModalLoop leaves it; then it destroys the window and returns the
 * recorded result.
 */
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "afx/dialog.h"
#include "afx/winapp.h"
#include "core/dialog_state.h"
#include "core/hooks.h"
#include "core/modal_stack.h"
#include "core/placement.h"
#include "core/platform.h"
#include "qt/dialog_window.h"

using afx_detail::DialogWindow;
using afx_detail::Window;

namespace {

// The first control in template order that takes the focus with Tab.
CWnd *FirstTabStop(const DialogWindow &dialog)
{
	for (const auto &control : dialog.controls) {
		const Window *window = Window::Of(control.get());
		if ((window->style & WS_TABSTOP) && (window->style & WS_VISIBLE) && window->widget->isEnabled())
			return control.get();
	}
	return nullptr;
}

} // namespace

INT_PTR CDialog::DoModal()
{
	const afxres::Dialog *tpl = afxres::FindDialog(m_nIDTemplate);
	if (!tpl || m_hWnd)
		return -1;
	afx_detail::BeginModalState(*this);
	CWnd *owner = afx_detail::OwnerOf(*this);
	DialogWindow::Create(*this, *tpl, owner);
	DialogWindow *window = DialogWindow::Of(this);
	const QPoint templatePosition = window->widget->pos();
	// TRUE asks for the default focus; FALSE means OnInitDialog has set the focus itself.
	if (OnInitDialog()) {
		if (CWnd *first = FirstTabStop(*window))
			first->SetFocus();
	}
	// OnInitDialog may already have ended the dialog or destroyed its window; the dialog is then
	// not shown at all.
	if (!afx_detail::HasEnded(*this) && Window::Of(this)) {
		QWidget *widget = window->widget;
		// A position that differs from the template's tells OpensCentred that OnInitDialog has
		// moved the dialog.
		if (afx_detail::OpensCentred(tpl->style, widget->pos() != templatePosition))
			window->CentreOver(DialogWindow::Of(owner));
		widget->setWindowModality(Qt::ApplicationModal);
		widget->show();
		widget->activateWindow();
		window->ApplyPendingFocus();
		afx_detail::PushModal(this);
		QEventLoop loop;
		window->modalLoop = &loop;
		if (afx_detail::HasModalObserver())
			QTimer::singleShot(0, &window->context, [this] { afx_detail::NotifyModalShown(*this); });
		// Showing the window can run handlers that end the dialog. An exit() before exec() would
		// have no effect, so the loop must not be started then.
		if (!afx_detail::HasEnded(*this))
			loop.exec(QEventLoop::DialogExec);
		// The window object is gone if the dialog was destroyed during the loop, so it is looked
		// up again before it is touched.
		if (Window::Of(this))
			window->modalLoop = nullptr;
		afx_detail::PopModal(this);
	}
	DestroyWindow();
	return afx_detail::ModalResult(*this);
}

void afx_detail::ExitModalLoop(CDialog &dialog, int result)
{
	if (DialogWindow *window = DialogWindow::Of(&dialog); window && window->modalLoop)
		window->modalLoop->exit(result);
}

UINT CDialog::GetDefID() const
{
	const DialogWindow *window = DialogWindow::Of(this);
	return window ? window->defaultId : IDOK;
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
	// The dialog manager turns closing into the Cancel command.
	if (message == WM_CLOSE) {
		// The command is sent even if the dialog has no Cancel control; its lParam is then null.
		CWnd *cancel = GetDlgItem(IDCANCEL);
		SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
		            reinterpret_cast<LPARAM>(cancel ? cancel->GetSafeHwnd() : nullptr));
		return 0;
	}
	return CWnd::DefWindowProc(message, wParam, lParam);
}

namespace {

// Moves the focus step tab stops on from the control that has it.
void MoveFocus(const DialogWindow *dialog, int step)
{
	if (!dialog)
		return;
	std::vector<CWnd *> stops;
	for (const auto &control : dialog->controls) {
		const Window *window = Window::Of(control.get());
		if (window->widget->focusPolicy() & Qt::TabFocus)
			stops.push_back(control.get());
	}
	if (stops.empty())
		return;
	const Window *focused = Window::OfWidget(dialog->widget->focusWidget());
	int index = -1;
	for (size_t i = 0; i < stops.size(); ++i) {
		if (focused && &focused->wnd == stops[i])
			index = static_cast<int>(i);
	}
	const int count = static_cast<int>(stops.size());
	// Adding count keeps the remainder from going negative: with 3 stops, index 0 and step -1, (-1
	// + 3) % 3 gives 2, the last stop. If no stop has the focus, either direction starts at the
	// first.
	const int next = index < 0 ? 0 : ((index + step) % count + count) % count;
	stops[static_cast<size_t>(next)]->SetFocus();
}

} // namespace

void CDialog::NextDlgCtrl() const { MoveFocus(DialogWindow::Of(this), 1); }
void CDialog::PrevDlgCtrl() const { MoveFocus(DialogWindow::Of(this), -1); }
