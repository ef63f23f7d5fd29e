#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include "afx/dialog.h"
#include "afx/winapp.h"
#include "core/hooks.h"
#include "core/modal_stack.h"
#include "core/placement.h"
#include "qt/window.h"

using afx_detail::Window;

namespace {

// The explicit parent, else the main window unless that is this dialog.
CWnd* OwnerOf(CDialog& dialog) {
    if (dialog.m_pParentWnd) return dialog.m_pParentWnd;
    CWinApp* app = AfxGetApp();
    CWnd* main = app ? app->m_pMainWnd : nullptr;
    return main && main != &dialog && main->GetSafeHwnd() ? main : nullptr;
}

// The first control in template order that takes the focus with Tab.
CWnd* FirstTabStop(const Window& dialog) {
    for (const auto& control : dialog.controls) {
        const Window* window = Window::Of(control.get());
        if ((window->style & WS_TABSTOP) && (window->style & WS_VISIBLE) && window->widget->isEnabled())
            return control.get();
    }
    return nullptr;
}

}  // namespace

INT_PTR CDialog::DoModal() {
    const afxres::Dialog* tpl = afxres::FindDialog(m_nIDTemplate);
    if (!tpl || m_hWnd) return -1;
    m_bEnded = false;
    m_nModalResult = -1;
    CWnd* owner = OwnerOf(*this);
    Window::CreateDialog(*this, *tpl, owner);
    Window* window = Window::Of(this);
    const QPoint templatePosition = window->widget->pos();
    if (OnInitDialog()) {
        if (CWnd* first = FirstTabStop(*window)) first->SetFocus();
    }
    if (!m_bEnded && Window::Of(this)) {
        QWidget* widget = window->widget;
        if (afx_detail::OpensCentred(tpl->style, widget->pos() != templatePosition))
            window->CentreOver(Window::Of(owner));
        widget->setWindowModality(Qt::ApplicationModal);
        widget->show();
        widget->activateWindow();
        window->ApplyPendingFocus();
        afx_detail::PushModal(this);
        QEventLoop loop;
        window->modalLoop = &loop;
        if (afx_detail::HasModalObserver())
            QTimer::singleShot(0, &window->context, [this] { afx_detail::NotifyModalShown(*this); });
        if (!m_bEnded) loop.exec(QEventLoop::DialogExec);
        if (Window::Of(this)) window->modalLoop = nullptr;
        afx_detail::PopModal(this);
    }
    DestroyWindow();
    return m_nModalResult;
}

void CDialog::EndDialog(int nResult) {
    m_nModalResult = nResult;
    m_bEnded = true;
    if (Window* window = Window::Of(this); window && window->modalLoop) window->modalLoop->exit(nResult);
}

UINT CDialog::GetDefID() const { const Window* window = Window::Of(this);
    return window ? window->defaultId : IDOK; }

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The dialog manager turns closing into the Cancel command.
    if (message == WM_CLOSE) {
        CWnd* cancel = GetDlgItem(IDCANCEL);
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                    reinterpret_cast<LPARAM>(cancel ? cancel->GetSafeHwnd() : nullptr));
        return 0;
    }
    return CWnd::DefWindowProc(message, wParam, lParam);
}

namespace {

// Moves the focus step tab stops on from the control that has it.
void MoveFocus(const Window* dialog, int step) {
    if (!dialog) return;
    std::vector<CWnd*> stops;
    for (const auto& control : dialog->controls) {
        const Window* window = Window::Of(control.get());
        if (window->widget->focusPolicy() & Qt::TabFocus) stops.push_back(control.get());
    }
    if (stops.empty()) return;
    const Window* focused = Window::OfWidget(dialog->widget->focusWidget());
    int index = -1;
    for (size_t i = 0; i < stops.size(); ++i) {
        if (focused && &focused->wnd == stops[i]) index = static_cast<int>(i);
    }
    const int count = static_cast<int>(stops.size());
    const int next = index < 0 ? 0 : ((index + step) % count + count) % count;
    stops[static_cast<size_t>(next)]->SetFocus();
}

}  // namespace

void CDialog::NextDlgCtrl() const { MoveFocus(Window::Of(this), 1); }
void CDialog::PrevDlgCtrl() const { MoveFocus(Window::Of(this), -1); }
