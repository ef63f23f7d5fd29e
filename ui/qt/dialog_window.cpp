/*
 * Builds a dialog's top-level widget and controls from a template, turns toolkit events into
 * window messages and takes it all down again. Create joins widget and window by pointers to each
 * other and installs one DialogKeys filter on the dialog and its controls; the filter turns keys
 * into commands and moves the default look with the focus. Message handlers may destroy the dialog
 * in the middle of an event, so Destroy clears the widget's pointer and the event code checks it
 * again after each message it goes on from.
 */
#include "qt/dialog_window.h"

#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "core/modal_stack.h"
#include "core/placement.h"
#include "qt/controls.h"
#include "qt/default_button.h"
#include "qt/dialog_font.h"
#include "qt/system_menu.h"
#include "qt/text.h"

namespace afx_detail {
namespace {

// The dialog's top-level widget: paint, close and context-menu events become
// window messages.
class DialogWidget : public QWidget {
public:
	DialogWidget(QWidget *parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}
	// Null until Create sets it and again once Destroy has begun; events that arrive then get no
	// further than the widget.
	DialogWindow *window = nullptr;

protected:
	// Counts the events in progress on this widget, nested ones included, so that Destroy can tell
	// whether it may delete the widget at once.
	bool event(QEvent *e) override
	{
		if (window)
			++window->eventDepth;
		const bool result = QWidget::event(e);
		// window is cleared when the window was destroyed during the event.
		if (window)
			--window->eventDepth;
		return result;
	}
	void paintEvent(QPaintEvent *e) override
	{
		if (!window)
			return QWidget::paintEvent(e);
		QPainter painter(this);
		// The painter lives in this stack frame, so window->painter is valid only while WM_PAINT
		// is being handled; a CPaintDC made by the handler draws through it.
		window->painter = &painter;
		window->wnd.SendMessage(WM_PAINT);
		if (window)
			window->painter = nullptr;
	}
	void closeEvent(QCloseEvent *e) override
	{
		// The close button gives the Close system command; the dialog ends
		// itself if it will.
		e->ignore();
		if (window)
			window->wnd.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
	}
	void contextMenuEvent(QContextMenuEvent *e) override
	{
		if (window && (window->style & WS_SYSMENU))
			window->OpenSystemMenu(e->globalPos());
	}
};

// The dialog manager's keys, seen before the focused control sees them, and
// the default look following the focus.
class DialogKeys : public QObject {
public:
	// As a child of the dialog's context object, the filter is deleted together with it.
	explicit DialogKeys(DialogWindow &dialog) : QObject(&dialog.context), m_dialog(dialog) {}

protected:
	bool eventFilter(QObject *target, QEvent *e) override
	{
		// The event is passed on, as the control still has to handle getting the focus.
		if (e->type() == QEvent::FocusIn) {
			m_dialog.ShowDefaultLook(qobject_cast<QWidget *>(target));
			return false;
		}
		if (e->type() != QEvent::KeyPress)
			return false;
		const auto *key = static_cast<QKeyEvent *>(e);
		// Keys on the numeric pad carry a modifier flag of their own; without this, Enter there
		// would not count as unmodified.
		const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
		CWnd &dialog = m_dialog.wnd;
		// Key presses for a dialog below a modal one are swallowed here, before they can become
		// commands.
		if (afx_detail::IsBelowModal(&dialog))
			return true;
		if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
			m_dialog.PressEnter(qobject_cast<QWidget *>(target));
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
	DialogWindow &m_dialog;
};

Qt::WindowFlags DialogFlags(const afxres::Dialog &tpl)
{
	Qt::WindowFlags flags = (tpl.exStyle & WS_EX_APPWINDOW) ? Qt::Window : Qt::Dialog;
	// Turns off the default window decorations, so that only those the template's style asks for
	// are added below.
	flags |= Qt::CustomizeWindowHint;
	if (tpl.style & WS_CAPTION)
		flags |= Qt::WindowTitleHint;
	if (tpl.style & WS_SYSMENU)
		flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
	if (!(tpl.style & WS_CAPTION))
		flags |= Qt::FramelessWindowHint;
	return flags;
}

} // namespace

DialogWindow::DialogWindow(CWnd &w, QWidget *qw, DWORD s) : Window(w, qw, 0, s, nullptr) {}

DialogWindow *DialogWindow::Of(const CWnd *wnd)
{
	Window *window = Window::Of(wnd);
	return window ? window->AsDialog() : nullptr;
}

void DialogWindow::SetText(LPCTSTR text) { widget->setWindowTitle(FromCp932(text)); }
CString DialogWindow::Text() const { return ToCp932(widget->windowTitle()); }

QRect DialogWindow::ScreenRect() const { return widget->frameGeometry(); }

// Width and height include the frame, while setFixedSize takes the client size: a width of 300
// with 4 pixels of frame on each side gives 292. A size smaller than the frame becomes 0.
void DialogWindow::Move(int x, int y, int width, int height)
{
	const QMargins frame = FrameMargins();
	widget->setFixedSize(std::max(0, width - frame.left() - frame.right()), std::max(0, height - frame.top() - frame.bottom()));
	widget->move(x, y);
}

// If several controls share an id, the first in template order is found.
CWnd *DialogWindow::FindControl(int nID) const
{
	for (const auto &control : controls) {
		if (control->GetDlgCtrlID() == nID)
			return control.get();
	}
	return nullptr;
}

void DialogWindow::OpenSystemMenu(const QPoint &globalPos)
{
	if (openMenu)
		openMenu->close();
	auto *menu = new QMenu(widget);
	menu->setAttribute(Qt::WA_DeleteOnClose);
	for (const auto &entry : SystemMenuEntries(systemMenu, style, widget->isMinimized())) {
		if (entry.separator) {
			menu->addSeparator();
			continue;
		}
		QAction *action = menu->addAction(QString::fromStdString(entry.text));
		action->setEnabled(entry.enabled);
		// Copied, as the lambda runs after the loop's entry is gone.
		const UINT_PTR command = entry.id;
		// Chosen entries arrive once the menu has closed, as on the original
		// platform where the menu's own loop ends first.
		QObject::connect(action, &QAction::triggered, &context, [this, command] { PostToWindow(WM_SYSCOMMAND, command, 0); });
	}
	openMenu = menu;
	menu->popup(globalPos);
}

void DialogWindow::SystemCommand(UINT command, LPARAM lParam)
{
	switch (command) {
	case SC_CLOSE: wnd.SendMessage(WM_CLOSE); break;
	case SC_MINIMIZE: widget->showMinimized(); break;
	case SC_RESTORE: widget->showNormal(); break;
	case SC_MAXIMIZE:
		// Only a dialog with a sizing frame can be maximised; for others the command does nothing.
		if (style & WS_THICKFRAME)
			widget->showMaximized();
		break;
	case SC_MOVE:
		// There is no window handle until the native window has been created.
		if (widget->windowHandle())
			widget->windowHandle()->startSystemMove();
		break;
	case SC_KEYMENU:
		// The Alt+Space key filter sends this blank as lParam.
		if (lParam == ' ')
			OpenSystemMenu(widget->mapToGlobal(QPoint(0, 0)));
		break;
	default: break;
	}
}

Window *DialogWindow::DefaultLook(QWidget *focus) const
{
	Window *focused = OfWidget(focus);
	// Focus on anything but a control of this very dialog counts as no focus.
	if (focused && focused->parent != this)
		focused = nullptr;
	CWnd *defaultButton = FindControl(static_cast<int>(defaultId));
	// defaultId may name no control, or one that is not a push button; the dialog then has no
	// default button to fall back on.
	if (Window *button = Window::Of(defaultButton); !button || !button->IsPushButton())
		defaultButton = nullptr;
	return Window::Of(DefaultLookButton(focused ? &focused->wnd : nullptr, focused && focused->IsPushButton(), defaultButton));
}

void DialogWindow::ShowDefaultLook(QWidget *focus)
{
	const Window *look = DefaultLook(focus);
	for (const auto &control : controls) {
		const Window *button = Window::Of(control.get());
		// The cast relies on IsPushButton being true only for windows whose widget is a
		// QPushButton.
		if (button->IsPushButton())
			static_cast<QPushButton *>(button->widget)->setDefault(button == look);
	}
}

void DialogWindow::PressEnter(QWidget *target)
{
	if (Window *button = DefaultLook(target)) {
		// A disabled button still uses up the Enter key; the command for defaultId is sent only if
		// no button has the default look.
		if (button->widget->isEnabled())
			static_cast<QPushButton *>(button->widget)->click();
		return;
	}
	wnd.SendMessage(WM_COMMAND, MAKEWPARAM(defaultId, BN_CLICKED));
}

// DoModal calls this after showing and activating the widget, when the focus can take effect.
void DialogWindow::ApplyPendingFocus()
{
	if (pendingFocus)
		pendingFocus->setFocus(Qt::OtherFocusReason);
}

QMargins DialogWindow::FrameMargins() const
{
	// Both rectangles count right and bottom as the last pixel inside, so the differences are
	// exact.
	const QRect frame = widget->frameGeometry();
	const QRect client = widget->geometry();
	return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
	                frame.bottom() - client.bottom());
}

void DialogWindow::CentreOver(const DialogWindow *owner)
{
	// A hidden or minimised owner is no place to centre over, so the dialog is then placed by its
	// screen alone.
	if (owner && (!owner->widget->isVisible() || owner->widget->isMinimized()))
		owner = nullptr;
	QScreen *screen = owner ? owner->widget->screen() : widget->screen();
	if (!screen)
		return;
	// RECT has its right and bottom edges just outside, unlike QRect::right(): left 10 and width
	// 100 give 110, not 109.
	const auto toRect = [](const QRect &r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; };
	// Not shown yet, the dialog has no frame: it gets one like its owner's.
	const QMargins frame = owner ? owner->FrameMargins() : QMargins();
	const RECT window = toRect(QRect(widget->pos(), widget->size()).marginsAdded(frame));
	const RECT ownerRect = owner ? toRect(owner->widget->frameGeometry()) : RECT{};
	const RECT placed = CentredWindowRect(window, owner ? &ownerRect : nullptr, toRect(screen->availableGeometry()));
	widget->move(placed.left, placed.top);
}

void DialogWindow::Create(CWnd &dialog, const afxres::Dialog &tpl, CWnd *owner)
{
	Window *ownerWindow = Window::Of(owner);
	auto *widget = new DialogWidget(ownerWindow ? ownerWindow->widget : nullptr, DialogFlags(tpl));
	auto *window = new DialogWindow(dialog, widget, tpl.style);
	widget->window = window;
	widget->setWindowTitle(FromUtf8(tpl.caption));
	widget->setFont(DialogFont(tpl));
	// The units come from the font, so the font must be set before anything is measured or placed.
	const DialogUnits units = DialogUnits::Of(widget->font());
	const QRect frame = units.Rect(tpl.x, tpl.y, tpl.cx, tpl.cy);
	widget->setFixedSize(frame.size());
	// With an owner, the template's position counts from the owner's client area; without one it
	// is a screen position.
	widget->move(ownerWindow ? ownerWindow->widget->mapToGlobal(frame.topLeft()) : frame.topLeft());
	Attach(dialog, window);
	ResetSystemMenu(window->systemMenu);

	auto *keys = new DialogKeys(*window);
	widget->installEventFilter(keys);
	QWidget *previousTabStop = nullptr;
	for (const afxres::Control &c : tpl.controls) {
		std::unique_ptr<CWnd> control = CreateControl(c, *window);
		Window *controlWindow = Window::Of(control.get());
		QWidget *controlWidget = controlWindow->widget;
		controlWindow->Place(units.Rect(c.x, c.y, c.cx, c.cy));
		const Qt::FocusPolicy policy = (c.style & WS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus;
		controlWidget->setFocusPolicy(controlWindow->TakesFocus() ? policy : Qt::NoFocus);
		controlWidget->setVisible(c.style & WS_VISIBLE);
		controlWidget->setEnabled(!(c.style & WS_DISABLED));
		controlWidget->installEventFilter(keys);
		// If the template has several default push buttons, the last one sets the id.
		if (c.kind == afxres::ControlKind::DefPushButton)
			window->defaultId = static_cast<UINT>(c.id);
		// Links each tab stop to the one before it, so that Tab follows template order: with A and
		// C as tab stops and B between them not, A leads straight to C.
		if (controlWidget->focusPolicy() & Qt::TabFocus) {
			if (previousTabStop)
				QWidget::setTabOrder(previousTabStop, controlWidget);
			previousTabStop = controlWidget;
		}
		window->controls.push_back(std::move(control));
	}
}

void DialogWindow::Destroy(CWnd &wnd)
{
	DialogWindow *window = Of(&wnd);
	if (!window)
		return;
	// The modal loop has ended: no tick of these timers is on the stack.
	window->timers.clear();
	if (window->openMenu)
		window->openMenu->close();
	auto *dialogWidget = static_cast<DialogWidget *>(window->widget);
	// Cleared before hiding, as the events that hiding causes must no longer reach the window.
	dialogWidget->window = nullptr;
	dialogWidget->hide();
	for (auto &control : window->controls) {
		Window *controlWindow = Window::Of(control.get());
		// The window refers to its CWnd, so it is deleted while that object still exists; the
		// object is then marked as having no window before it goes itself.
		delete controlWindow;
		Attach(*control, nullptr);
	}
	window->controls.clear();
	// Read before the window is deleted. Inside one of the widget's own events, deleting the
	// widget would pull it from under the running handler, so deletion then waits for the event
	// loop.
	const bool insideOwnEvent = window->eventDepth > 0;
	delete window;
	Attach(wnd, nullptr);
	if (insideOwnEvent)
		dialogWidget->deleteLater();
	else
		delete dialogWidget;
}

} // namespace afx_detail
