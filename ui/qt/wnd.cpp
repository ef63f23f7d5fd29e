// CWnd: message routing and the window services over the toolkit window.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <algorithm>

#include "afx/dc.h"
#include "afx/winapp.h"
#include "afx/wnd.h"
#include "core/modal_stack.h"
#include "qt/system_menu.h"
#include "qt/edit_validator.h"
#include "qt/icon.h"
#include "qt/static_text.h"
#include "qt/text.h"
#include "qt/window.h"

using afx_detail::Window;
using afx_detail::WindowKind;

CWnd::CWnd() = default;

CWnd::~CWnd() { Window::Destroy(*this); }

CWnd* CWnd::FromHandle(HWND hWnd) {
    return hWnd ? &reinterpret_cast<Window*>(hWnd)->wnd : nullptr;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    m_current.push_back({message, wParam, lParam});
    const LRESULT result = WindowProc(message, wParam, lParam);
    m_current.pop_back();
    return result;
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!m_pWindow) return FALSE;
    m_pWindow->PostToWindow(message, wParam, lParam);
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    Window* window = m_pWindow;
    switch (message) {
    case WM_SYSCOMMAND:
        if (window) window->SystemCommand(static_cast<UINT>(wParam & 0xFFF0), lParam);
        return 0;
    case WM_CLOSE: DestroyWindow(); return 0;
    case WM_SETICON: {
        const size_t which = wParam == ICON_BIG ? 1 : 0;
        HICON previous = m_icons[which];
        m_icons[which] = reinterpret_cast<HICON>(lParam);
        if (window) {
            QIcon icon;
            if (m_icons[1]) icon.addPixmap(m_icons[1]->big);
            if (m_icons[0]) icon.addPixmap(m_icons[0]->small);
            window->widget->setWindowIcon(icon);
        }
        return reinterpret_cast<LRESULT>(previous);
    }
    case WM_ICONERASEBKGND:
        if (CDC* dc = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); dc && window) {
            CRect client;
            GetClientRect(&client);
            const QColor background = window->widget->palette().color(QPalette::Window);
            dc->FillSolidRect(&client, RGB(background.red(), background.green(), background.blue()));
        }
        return 1;
    case WM_QUERYDRAGICON: return reinterpret_cast<LRESULT>(m_icons[1]);
    case WM_SETTEXT: SetWindowText(reinterpret_cast<LPCTSTR>(lParam)); return TRUE;
    case WM_GETTEXTLENGTH: return GetWindowTextLength();
    case EM_LIMITTEXT:
        if (window && window->validator) window->validator->SetLimit(static_cast<int>(wParam));
        return 0;
    case EM_SETSEL:
        if (window && window->kind == WindowKind::Edit) {
            auto* edit = static_cast<QLineEdit*>(window->widget);
            if (static_cast<LPARAM>(wParam) == 0 && lParam == -1) edit->selectAll();
            else if (static_cast<INT_PTR>(wParam) == -1) edit->deselect();
            else edit->setSelection(static_cast<int>(wParam), static_cast<int>(lParam - static_cast<LPARAM>(wParam)));
        }
        return 0;
    case BM_CLICK:
        if (window && window->kind == WindowKind::PushButton) static_cast<QPushButton*>(window->widget)->click();
        return 0;
    default: return 0;
    }
}

void CWnd::PostNcDestroy() {}

BOOL CWnd::DestroyWindow() {
    if (!m_pWindow || m_pWindow->kind != WindowKind::Dialog) return FALSE;
    SendMessage(WM_DESTROY);
    Window::Destroy(*this);
    PostNcDestroy();
    return TRUE;
}

CWnd* CWnd::GetDlgItem(int nID) const { return m_pWindow ? m_pWindow->FindControl(nID) : nullptr; }
int CWnd::GetDlgCtrlID() const { return m_pWindow ? m_pWindow->id : 0; }
CWnd* CWnd::GetParent() const {
    return m_pWindow && m_pWindow->parent ? &m_pWindow->parent->wnd : nullptr;
}

void CWnd::SetWindowText(LPCTSTR lpszString) {
    if (!m_pWindow) return;
    const QString text = afx_detail::FromCp932(lpszString);
    QWidget* widget = m_pWindow->widget;
    switch (m_pWindow->kind) {
    case WindowKind::Dialog: widget->setWindowTitle(text); break;
    case WindowKind::PushButton: static_cast<QPushButton*>(widget)->setText(text); break;
    case WindowKind::Edit:
        if (m_pWindow->validator) m_pWindow->validator->SetProgramText(text);
        else static_cast<QLineEdit*>(widget)->setText(text);
        break;
    case WindowKind::Text:
        m_pWindow->text = lpszString ? lpszString : "";
        m_pWindow->hasText = true;
        static_cast<afx_detail::StaticText*>(widget)->SetText(text);
        break;
    case WindowKind::Icon: break;
    }
}

void CWnd::GetWindowText(CString& rString) const {
    rString.Empty();
    if (!m_pWindow) return;
    QWidget* widget = m_pWindow->widget;
    switch (m_pWindow->kind) {
    case WindowKind::Dialog: rString = afx_detail::ToCp932(widget->windowTitle()); break;
    case WindowKind::PushButton: rString = afx_detail::ToCp932(static_cast<QPushButton*>(widget)->text()); break;
    case WindowKind::Edit: rString = afx_detail::ToCp932(static_cast<QLineEdit*>(widget)->text()); break;
    case WindowKind::Text:
        rString = m_pWindow->hasText ? CString(m_pWindow->text.c_str())
                                     : CString::FromUtf8(m_pWindow->templateText.c_str());
        break;
    case WindowKind::Icon: break;
    }
}

CWnd* CWnd::SetFocus() {
    CWnd* previous = GetFocus();
    if (!m_pWindow) return previous;
    QWidget* widget = m_pWindow->widget;
    Window* dialog = m_pWindow->parent ? m_pWindow->parent : m_pWindow;
    if (widget->isVisible()) widget->setFocus(Qt::OtherFocusReason);
    else dialog->pendingFocus = widget;
    return previous;
}

CWnd* CWnd::GetFocus() {
    Window* window = Window::OfWidget(QApplication::focusWidget());
    return window ? &window->wnd : nullptr;
}

BOOL CWnd::EnableWindow(BOOL bEnable) {
    if (!m_pWindow) return FALSE;
    const BOOL wasDisabled = !m_pWindow->widget->isEnabled();
    m_pWindow->widget->setEnabled(bEnable);
    return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const {
    return m_pWindow && m_pWindow->widget->isEnabled() && !afx_detail::IsBelowModal(this);
}

BOOL CWnd::ShowWindow(int nCmdShow) {
    if (!m_pWindow) return FALSE;
    QWidget* widget = m_pWindow->widget;
    const BOOL wasVisible = widget->isVisible();
    switch (nCmdShow) {
    case SW_HIDE: widget->hide(); break;
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED: widget->showMinimized(); break;
    case SW_RESTORE: widget->showNormal(); break;
    default: widget->show(); break;
    }
    return wasVisible;
}

BOOL CWnd::IsWindowVisible() const { return m_pWindow && m_pWindow->widget->isVisible(); }
BOOL CWnd::IsIconic() const { return m_pWindow && m_pWindow->widget->isMinimized(); }

void CWnd::GetClientRect(LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (m_pWindow) *lpRect = RECT{0, 0, m_pWindow->widget->width(), m_pWindow->widget->height()};
}

void CWnd::GetWindowRect(LPRECT lpRect) const {
    *lpRect = RECT{0, 0, 0, 0};
    if (!m_pWindow) return;
    QWidget* widget = m_pWindow->widget;
    const QRect r = m_pWindow->kind == WindowKind::Dialog ? widget->frameGeometry()
                                                          : QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    *lpRect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint) {
    if (!m_pWindow) return;
    QWidget* widget = m_pWindow->widget;
    if (m_pWindow->kind == WindowKind::Dialog) {
        const QMargins frame = m_pWindow->FrameMargins();
        widget->setFixedSize(std::max(0, nWidth - frame.left() - frame.right()),
                             std::max(0, nHeight - frame.top() - frame.bottom()));
        widget->move(x, y);
    } else {
        widget->setGeometry(x, y, nWidth, nHeight);
    }
    if (bRepaint) widget->update();
}

void CWnd::Invalidate(BOOL) {
    if (m_pWindow) m_pWindow->widget->update();
}

void CWnd::UpdateWindow() {
    if (m_pWindow) m_pWindow->widget->repaint();
}

HICON CWnd::GetIcon(BOOL bBigIcon) const { return m_icons[bBigIcon ? 1 : 0]; }

CMenu* CWnd::GetSystemMenu(BOOL bRevert) {
    if (!m_pWindow || !(m_pWindow->style & WS_SYSMENU)) return nullptr;
    if (bRevert) {
        afx_detail::ResetSystemMenu(m_pWindow->systemMenu);
        return nullptr;
    }
    m_systemMenu.m_hMenu = &m_pWindow->systemMenu;
    return &m_systemMenu;
}

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC) {
    if (!m_pWindow) return 0;
    auto& timer = m_pWindow->timers[nIDEvent];
    if (!timer) {
        // A child of the window's context: a timer stopped from its own tick
        // is deleted later, and at the latest with the window.
        timer = std::make_unique<QTimer>(&m_pWindow->context);
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer.get(), &QTimer::timeout, &m_pWindow->context,
                         [this, nIDEvent] { SendMessage(WM_TIMER, nIDEvent); });
    }
    timer->start(static_cast<int>(nElapse));
    return nIDEvent;
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent) {
    if (!m_pWindow) return FALSE;
    const auto found = m_pWindow->timers.find(nIDEvent);
    if (found == m_pWindow->timers.end()) return FALSE;
    // The tick that asks to stop may still be on the stack: delete later.
    found->second->stop();
    found->second.release()->deleteLater();
    m_pWindow->timers.erase(found);
    return TRUE;
}

