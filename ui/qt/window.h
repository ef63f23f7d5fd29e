// The toolkit side of one window: a dialog's top-level widget with its
// controls, or one control; its timers, painting state and system menu.
#ifndef UI_QT_WINDOW_H
#define UI_QT_WINDOW_H

#include <QMargins>
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "afx_resources.h"
#include "afx/wnd.h"
#include "qt/menu.h"

class QEventLoop;
class QMenu;
class QPainter;
class QTimer;

namespace afx_detail {

class EditValidator;

enum class WindowKind { Dialog, PushButton, Edit, Text, Icon };

class Window {
public:
    Window(CWnd& wnd, QWidget* widget, WindowKind kind, int id, DWORD style, Window* parent);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The window behind a widget (a control, or a dialog), or nullptr.
    static Window* OfWidget(const QWidget* widget);
    static Window* Of(const CWnd* wnd);

    CWnd& wnd;
    QWidget* const widget;
    const WindowKind kind;
    const int id;
    const DWORD style;
    Window* const parent;
    // Queued calls and signal connections live on this object, so they end
    // with the window.
    QObject context;

    // Dialog only.
    std::vector<std::unique_ptr<CWnd>> controls;   // template order
    std::map<UINT_PTR, std::unique_ptr<QTimer>> timers;
    QEventLoop* modalLoop = nullptr;
    QPointer<QWidget> pendingFocus;
    QPointer<QMenu> openMenu;
    HMENU__ systemMenu;                            // handed out by GetSystemMenu
    QPainter* painter = nullptr;                   // set while handling a paint event
    UINT defaultId = IDOK;
    int eventDepth = 0;                            // inside one of the widget's events

    // Edit only.
    EditValidator* validator = nullptr;
    // Static text only: the template's text (UTF-8) until the program sets
    // one (code page 932); converted when asked for.
    std::string templateText;
    std::string text;
    bool hasText = false;

    CWnd* FindControl(int nID) const;
    // Opens the system menu at a global position.
    void OpenSystemMenu(const QPoint& globalPos);
    // Runs the dialog's system command (the default handling of WM_SYSCOMMAND).
    void SystemCommand(UINT command, LPARAM lParam);
    void PostToWindow(UINT message, WPARAM wParam, LPARAM lParam);
    // The push button with the default look while focus has the focus: a
    // focused push button, else the default button (nullptr if neither).
    Window* DefaultLook(QWidget* focus) const;
    // Gives that button the default look and takes it from the others.
    void ShowDefaultLook(QWidget* focus);
    // Enter pressed at target: the button with the default look, else the
    // default command.
    void PressEnter(QWidget* target);
    void ApplyPendingFocus();
    // The frame the window manager draws around a dialog (none before it is
    // shown, or without a window manager).
    QMargins FrameMargins() const;
    // Centres the dialog, before it is shown, over owner (the work area if
    // owner is nullptr, hidden or minimised), inside the work area.
    void CentreOver(const Window* owner);

    // Builds dialog's window from its template, hidden; controls in template order.
    static void CreateDialog(CWnd& dialog, const afxres::Dialog& tpl, CWnd* owner);
    // Removes the window and its controls (after WM_DESTROY was sent).
    static void Destroy(CWnd& wnd);

private:
    static void Attach(CWnd& wnd, Window* window);
};

}  // namespace afx_detail

#endif
