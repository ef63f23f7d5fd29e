#include "qt/window.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include "afx/dialog.h"
#include "afx/winapp.h"
#include "qt/default_button.h"
#include "core/modal_stack.h"
#include "core/placement.h"
#include "qt/system_menu.h"
#include "qt/dialog_font.h"
#include "qt/edit_menu.h"
#include "qt/edit_validator.h"
#include "qt/icon.h"
#include "qt/static_text.h"
#include "qt/text.h"

namespace afx_detail {
namespace {

const char kWindowProperty[] = "afxWindow";

// The dialog's top-level widget: paint, close and context-menu events become
// window messages.
class DialogWidget : public QWidget {
public:
    DialogWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
    Window* window = nullptr;

protected:
    bool event(QEvent* e) override {
        if (window) ++window->eventDepth;
        const bool result = QWidget::event(e);
        // window is cleared when the window was destroyed during the event.
        if (window) --window->eventDepth;
        return result;
    }
    void paintEvent(QPaintEvent* e) override {
        if (!window) return QWidget::paintEvent(e);
        QPainter painter(this);
        window->painter = &painter;
        window->wnd.SendMessage(WM_PAINT);
        if (window) window->painter = nullptr;
    }
    void closeEvent(QCloseEvent* e) override {
        // The close button gives the Close system command; the dialog ends
        // itself if it will.
        e->ignore();
        if (window) window->wnd.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    }
    void contextMenuEvent(QContextMenuEvent* e) override {
        if (window && (window->style & WS_SYSMENU)) window->OpenSystemMenu(e->globalPos());
    }
};

// The dialog manager's keys, seen before the focused control sees them, and
// the default look following the focus.
class DialogKeys : public QObject {
public:
    explicit DialogKeys(Window& dialog) : QObject(&dialog.context), m_dialog(dialog) {}

protected:
    bool eventFilter(QObject* target, QEvent* e) override {
        if (e->type() == QEvent::FocusIn) {
            m_dialog.ShowDefaultLook(qobject_cast<QWidget*>(target));
            return false;
        }
        if (e->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(e);
        const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
        CWnd& dialog = m_dialog.wnd;
        if (afx_detail::IsBelowModal(&dialog)) return true;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
            m_dialog.PressEnter(qobject_cast<QWidget*>(target));
            return true;
        }
        if (key->key() == Qt::Key_Escape && mods == Qt::NoModifier) {
            dialog.SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));
            return true;
        }
        if (key->key() == Qt::Key_F4 && mods == Qt::AltModifier) {
            dialog.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
            return true;
        }
        if (key->key() == Qt::Key_Space && mods == Qt::AltModifier) {
            dialog.SendMessage(WM_SYSCOMMAND, SC_KEYMENU, ' ');
            return true;
        }
        return false;
    }

private:
    Window& m_dialog;
};

Qt::WindowFlags DialogFlags(const afxres::Dialog& tpl) {
    Qt::WindowFlags flags = (tpl.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    if (tpl.style & WS_CAPTION) flags |= Qt::WindowTitleHint;
    if (tpl.style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (!(tpl.style & WS_CAPTION)) flags |= Qt::FramelessWindowHint;
    return flags;
}

// Static texts show '&' as the mark of the next character unless
// SS_NOPREFIX; "&&" is one ampersand.
QString ShownText(const char* utf8, DWORD style) {
    const QString text = FromUtf8(utf8);
    if (style & SS_NOPREFIX) return text;
    QString shown;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == '&' && i + 1 < text.size()) ++i;
        shown.append(text.at(i));
    }
    return shown;
}

QWidget* CreateControlWidget(const afxres::Control& c, QWidget* parent) {
    switch (c.kind) {
    case afxres::ControlKind::PushButton:
    case afxres::ControlKind::DefPushButton: {
        auto* button = new QPushButton(FromUtf8(c.text), parent);
        button->setAutoDefault(false);
        button->setDefault(c.kind == afxres::ControlKind::DefPushButton);
        button->setContextMenuPolicy(Qt::PreventContextMenu);
        return button;
    }
    case afxres::ControlKind::Edit: {
        auto* edit = new QLineEdit(parent);
        edit->setFrame(c.style & WS_BORDER);
        InstallEditMenu(edit);
        return edit;
    }
    case afxres::ControlKind::Text: {
        auto* text = new StaticText(ShownText(c.text, c.style), parent);
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        return text;
    }
    case afxres::ControlKind::Icon: {
        auto* label = new QLabel(parent);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        if (HICON icon = LoadIconResource(c.icon)) label->setPixmap(icon->big);
        return label;
    }
    }
    return nullptr;
}

WindowKind KindOf(afxres::ControlKind kind) {
    switch (kind) {
    case afxres::ControlKind::PushButton:
    case afxres::ControlKind::DefPushButton: return WindowKind::PushButton;
    case afxres::ControlKind::Edit: return WindowKind::Edit;
    case afxres::ControlKind::Text: return WindowKind::Text;
    case afxres::ControlKind::Icon: return WindowKind::Icon;
    }
    return WindowKind::Text;
}

std::unique_ptr<CWnd> ControlObject(WindowKind kind) {
    switch (kind) {
    case WindowKind::Edit: return std::make_unique<CEdit>();
    case WindowKind::PushButton: return std::make_unique<CButton>();
    default: return std::make_unique<CStatic>();
    }
}

Qt::FocusPolicy FocusPolicyOf(WindowKind kind, DWORD style) {
    if (kind == WindowKind::Text || kind == WindowKind::Icon) return Qt::NoFocus;
    return (style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
}

}  // namespace

Window::Window(CWnd& w, QWidget* qw, WindowKind k, int i, DWORD s, Window* p)
    : wnd(w), widget(qw), kind(k), id(i), style(s), parent(p) {
    widget->setProperty(kWindowProperty, QVariant::fromValue(static_cast<void*>(this)));
}

Window::~Window() { widget->setProperty(kWindowProperty, QVariant()); }

Window* Window::OfWidget(const QWidget* widget) {
    if (!widget) return nullptr;
    return static_cast<Window*>(widget->property(kWindowProperty).value<void*>());
}

Window* Window::Of(const CWnd* wnd) { return wnd ? wnd->m_pWindow : nullptr; }

void Window::Attach(CWnd& wnd, Window* window) {
    wnd.m_pWindow = window;
    wnd.m_hWnd = reinterpret_cast<HWND>(window);
}

CWnd* Window::FindControl(int nID) const {
    for (const auto& control : controls) {
        if (control->GetDlgCtrlID() == nID) return control.get();
    }
    return nullptr;
}

void Window::PostToWindow(UINT message, WPARAM wParam, LPARAM lParam) {
    CWnd* target = &wnd;
    QMetaObject::invokeMethod(
        &context, [target, message, wParam, lParam] { target->SendMessage(message, wParam, lParam); },
        Qt::QueuedConnection);
}

void Window::OpenSystemMenu(const QPoint& globalPos) {
    if (openMenu) openMenu->close();
    auto* menu = new QMenu(widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const auto& entry : SystemMenuEntries(systemMenu, style, widget->isMinimized())) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(entry.text));
        action->setEnabled(entry.enabled);
        const UINT_PTR command = entry.id;
        // Chosen entries arrive once the menu has closed, as on the original
        // platform where the menu's own loop ends first.
        QObject::connect(action, &QAction::triggered, &context,
                         [this, command] { PostToWindow(WM_SYSCOMMAND, command, 0); });
    }
    openMenu = menu;
    menu->popup(globalPos);
}

void Window::SystemCommand(UINT command, LPARAM lParam) {
    switch (command) {
    case SC_CLOSE: wnd.SendMessage(WM_CLOSE); break;
    case SC_MINIMIZE: widget->showMinimized(); break;
    case SC_RESTORE: widget->showNormal(); break;
    case SC_MAXIMIZE:
        if (style & WS_THICKFRAME) widget->showMaximized();
        break;
    case SC_MOVE:
        if (widget->windowHandle()) widget->windowHandle()->startSystemMove();
        break;
    case SC_KEYMENU:
        if (lParam == ' ') OpenSystemMenu(widget->mapToGlobal(QPoint(0, 0)));
        break;
    default: break;
    }
}

Window* Window::DefaultLook(QWidget* focus) const {
    Window* focused = OfWidget(focus);
    if (focused && focused->parent != this) focused = nullptr;
    CWnd* defaultButton = FindControl(static_cast<int>(defaultId));
    if (Window* button = Of(defaultButton); !button || button->kind != WindowKind::PushButton) defaultButton = nullptr;
    return Of(DefaultLookButton(focused ? &focused->wnd : nullptr,
                                focused && focused->kind == WindowKind::PushButton, defaultButton));
}

void Window::ShowDefaultLook(QWidget* focus) {
    const Window* look = DefaultLook(focus);
    for (const auto& control : controls) {
        const Window* button = Of(control.get());
        if (button->kind == WindowKind::PushButton) static_cast<QPushButton*>(button->widget)->setDefault(button == look);
    }
}

void Window::PressEnter(QWidget* target) {
    if (Window* button = DefaultLook(target)) {
        if (button->widget->isEnabled()) static_cast<QPushButton*>(button->widget)->click();
        return;
    }
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(defaultId, BN_CLICKED));
}

void Window::ApplyPendingFocus() {
    if (pendingFocus) pendingFocus->setFocus(Qt::OtherFocusReason);
}

QMargins Window::FrameMargins() const {
    const QRect frame = widget->frameGeometry();
    const QRect client = widget->geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                    frame.bottom() - client.bottom());
}

void Window::CentreOver(const Window* owner) {
    if (owner && (!owner->widget->isVisible() || owner->widget->isMinimized())) owner = nullptr;
    QScreen* screen = owner ? owner->widget->screen() : widget->screen();
    if (!screen) return;
    const auto toRect = [](const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; };
    // Not shown yet, the dialog has no frame: it gets one like its owner's.
    const QMargins frame = owner ? owner->FrameMargins() : QMargins();
    const RECT window = toRect(QRect(widget->pos(), widget->size()).marginsAdded(frame));
    const RECT ownerRect = owner ? toRect(owner->widget->frameGeometry()) : RECT{};
    const RECT placed = CentredWindowRect(window, owner ? &ownerRect : nullptr, toRect(screen->availableGeometry()));
    widget->move(placed.left, placed.top);
}

void Window::CreateDialog(CWnd& dialog, const afxres::Dialog& tpl, CWnd* owner) {
    Window* ownerWindow = Of(owner);
    auto* widget = new DialogWidget(ownerWindow ? ownerWindow->widget : nullptr, DialogFlags(tpl));
    auto* window = new Window(dialog, widget, WindowKind::Dialog, 0, tpl.style, nullptr);
    widget->window = window;
    widget->setWindowTitle(FromUtf8(tpl.caption));
    widget->setFont(DialogFont(tpl));
    const DialogUnits units = DialogUnits::Of(widget->font());
    const QRect frame = units.Rect(tpl.x, tpl.y, tpl.cx, tpl.cy);
    widget->setFixedSize(frame.size());
    widget->move(ownerWindow ? ownerWindow->widget->mapToGlobal(frame.topLeft()) : frame.topLeft());
    Attach(dialog, window);
    ResetSystemMenu(window->systemMenu);

    auto* keys = new DialogKeys(*window);
    widget->installEventFilter(keys);
    QWidget* previousTabStop = nullptr;
    for (const afxres::Control& c : tpl.controls) {
        QWidget* controlWidget = CreateControlWidget(c, widget);
        const WindowKind kind = KindOf(c.kind);
        std::unique_ptr<CWnd> control = ControlObject(kind);
        auto* controlWindow = new Window(*control, controlWidget, kind, c.id, c.style, window);
        Attach(*control, controlWindow);
        controlWidget->setGeometry(units.Rect(c.x, c.y, c.cx, c.cy));
        if (kind == WindowKind::Icon) controlWidget->resize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
        controlWidget->setFocusPolicy(FocusPolicyOf(kind, c.style));
        controlWidget->setVisible(c.style & WS_VISIBLE);
        controlWidget->setEnabled(!(c.style & WS_DISABLED));
        controlWidget->installEventFilter(keys);
        if (c.kind == afxres::ControlKind::DefPushButton) window->defaultId = static_cast<UINT>(c.id);
        if (kind == WindowKind::Text) controlWindow->templateText = c.text ? c.text : "";
        if (kind == WindowKind::Edit) {
            auto* edit = static_cast<QLineEdit*>(controlWidget);
            controlWindow->validator = new EditValidator(edit);
            edit->setValidator(controlWindow->validator);
        }
        if (kind == WindowKind::PushButton) {
            CWnd* target = &dialog;
            const int nID = c.id;
            HWND hwnd = control->m_hWnd;
            QObject::connect(static_cast<QPushButton*>(controlWidget), &QPushButton::clicked, &window->context,
                             [target, nID, hwnd] {
                                 if (afx_detail::IsBelowModal(target)) return;
                                 target->SendMessage(WM_COMMAND, MAKEWPARAM(nID, BN_CLICKED),
                                                     reinterpret_cast<LPARAM>(hwnd));
                             });
        }
        if (controlWidget->focusPolicy() & Qt::TabFocus) {
            if (previousTabStop) QWidget::setTabOrder(previousTabStop, controlWidget);
            previousTabStop = controlWidget;
        }
        window->controls.push_back(std::move(control));
    }
}

void Window::Destroy(CWnd& wnd) {
    // Controls live exactly as long as their dialog and go with it.
    Window* window = Of(&wnd);
    if (!window || window->kind != WindowKind::Dialog) return;
    // The modal loop has ended: no tick of these timers is on the stack.
    window->timers.clear();
    if (window->openMenu) window->openMenu->close();
    auto* dialogWidget = static_cast<DialogWidget*>(window->widget);
    dialogWidget->window = nullptr;
    dialogWidget->hide();
    for (auto& control : window->controls) {
        Window* controlWindow = Of(control.get());
        delete controlWindow;
        Attach(*control, nullptr);
    }
    window->controls.clear();
    wnd.m_systemMenu.m_hMenu = nullptr;
    const bool insideOwnEvent = window->eventDepth > 0;
    delete window;
    Attach(wnd, nullptr);
    if (insideOwnEvent) dialogWidget->deleteLater();
    else delete dialogWidget;
}

}  // namespace afx_detail
