/*
 * Plays the user of a dialog under Qt: keys, clicks and clipboard text become events sent to its
 * widgets, and focus, geometry, fonts, timers and menus are read back from them. The window is
 * looked up again on each call, and calls that go through WindowOf throw when the dialog has none.
 * Input is delivered before the call returns, but work that handlers post is left to the event
 * loop, which ProcessEvents and RunEventsUntil run.
 */
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "afxtest.h"
#include "qt/system_menu.h"
#include "qt/dialog_font.h"
#include "qt/static_text.h"
#include "qt/dialog_window.h"

namespace afxtest {
namespace {

using afx_detail::DialogWindow;
using afx_detail::Window;

// Throws instead of returning null, so callers use the result untested. IsVisible and
// SystemMenuOpen look for the window themselves first and answer false without one.
DialogWindow &WindowOf(const CDialog &dialog)
{
	DialogWindow *window = DialogWindow::Of(&dialog);
	if (!window)
		throw std::logic_error("the dialog has no window");
	return *window;
}

// Where a key goes: an open menu first, then the focused control.
QWidget *KeyTarget(const CDialog &dialog)
{
	// Events sent by hand reach exactly the widget named, so an open popup must be picked here for
	// it to get the keys.
	if (QWidget *popup = QApplication::activePopupWidget())
		return popup;
	QWidget *top = WindowOf(dialog).widget;
	// The window's own focus widget is known even while the window is not the active one, unlike
	// the application-wide focus.
	QWidget *focus = top->focusWidget();
	return focus ? focus : top;
}

Qt::KeyboardModifiers ToQt(UINT modifiers)
{
	Qt::KeyboardModifiers qt;
	if (modifiers & kShift)
		qt |= Qt::ShiftModifier;
	if (modifiers & kCtrl)
		qt |= Qt::ControlModifier;
	if (modifiers & kAlt)
		qt |= Qt::AltModifier;
	return qt;
}

Qt::Key ToQtKey(UINT vk)
{
	switch (vk) {
	case VK_BACK: return Qt::Key_Backspace;
	case VK_TAB: return Qt::Key_Tab;
	case VK_RETURN: return Qt::Key_Return;
	case VK_ESCAPE: return Qt::Key_Escape;
	case VK_SPACE: return Qt::Key_Space;
	case VK_LEFT: return Qt::Key_Left;
	case VK_RIGHT: return Qt::Key_Right;
	case VK_F4: return Qt::Key_F4;
	// Qt numbers these keys by their ASCII codes too: 'A' is 0x41 in both. Other codes pass
	// through as bare numbers, so a new virtual key without an equal Qt value needs its own case.
	default: return static_cast<Qt::Key>(vk); // 'A'..'Z', '0'..'9'
	}
}

std::vector<MenuEntry> ToEntries(const std::vector<afx_detail::SystemMenuEntry> &entries)
{
	std::vector<MenuEntry> result;
	for (const auto &e : entries)
		result.push_back({e.text, e.id, e.separator, e.enabled});
	return result;
}

} // namespace

void Driver::Key(UINT vk, UINT modifiers)
{
	QWidget *target = KeyTarget(m_dialog);
	const Qt::Key key = ToQtKey(vk);
	// Qt reports Shift+Tab as a key of its own, Key_Backtab, with the Shift modifier still set.
	if (key == Qt::Key_Tab && (modifiers & kShift))
		QTest::keyClick(target, Qt::Key_Backtab, ToQt(modifiers));
	else
		QTest::keyClick(target, key, ToQt(modifiers));
}

void Driver::Type(const char *utf8)
{
	const QString text = QString::fromUtf8(utf8);
	for (int i = 0; i < text.size(); ++i) {
		// A character outside the 16-bit range takes two units and must go out as one key press.
		// With such a character at index 1, length is 2 and the loop goes on at index 3.
		const int length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
		const QString ch = text.mid(i, length);
		i += length - 1;
		const char16_t c = ch.at(0).unicode();
		// Key codes stand for the unshifted key, so 'a' and 'A' both give 0x41; the event's text
		// carries the real character. Characters beyond ASCII have the text alone.
		const int key = c < 0x80 ? static_cast<int>(QChar(c).toUpper().unicode()) : static_cast<int>(Qt::Key_unknown);
		QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, ch);
		QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, ch);
		// Looked up for each character, since the one before may have moved the focus or closed a
		// menu.
		QWidget *target = KeyTarget(m_dialog);
		QApplication::sendEvent(target, &press);
		QApplication::sendEvent(target, &release);
	}
}

void Driver::Paste(const char *utf8)
{
	// Replaces what the clipboard held and does not put it back. The text then goes in through the
	// widget's own handling of Ctrl+V.
	QApplication::clipboard()->setText(QString::fromUtf8(utf8));
	QTest::keyClick(KeyTarget(m_dialog), Qt::Key_V, Qt::ControlModifier);
}

void Driver::Click(int nID)
{
	CWnd *control = m_dialog.GetDlgItem(nID);
	if (!control)
		throw std::invalid_argument("no control with that id");
	QTest::mouseClick(Window::Of(control)->widget, Qt::LeftButton);
}

void Driver::RightClickBackground()
{
	QWidget *top = WindowOf(m_dialog).widget;
	const QPoint pos(1, 1);
	// The menu request is sent directly, because a right click sent to a widget by hand brings no
	// context menu event with it.
	QContextMenuEvent event(QContextMenuEvent::Mouse, pos, top->mapToGlobal(pos));
	QApplication::sendEvent(top, &event);
}

void Driver::RightClick(int nID)
{
	CWnd *control = m_dialog.GetDlgItem(nID);
	if (!control)
		throw std::invalid_argument("no control with that id");
	QWidget *widget = Window::Of(control)->widget;
	const QPoint pos = widget->rect().center();
	QContextMenuEvent event(QContextMenuEvent::Mouse, pos, widget->mapToGlobal(pos));
	QApplication::sendEvent(widget, &event);
}

// The window gets a close event that it may refuse, so the dialog can still be open afterwards.
void Driver::CloseButton() { WindowOf(m_dialog).widget->close(); }

int Driver::FocusId() const
{
	const Window *focused = Window::OfWidget(WindowOf(m_dialog).widget->focusWidget());
	// Focus on the dialog itself counts as no control.
	return focused && !focused->AsDialog() ? focused->id : 0;
}

std::vector<int> Driver::DefaultLookIds() const
{
	std::vector<int> ids;
	for (const auto &control : WindowOf(m_dialog).controls) {
		const Window *window = Window::Of(control.get());
		auto *button = qobject_cast<QPushButton *>(window->widget);
		if (button && button->isDefault())
			ids.push_back(window->id);
	}
	return ids;
}

std::string Driver::SelectedText(int nID) const
{
	CWnd *control = m_dialog.GetDlgItem(nID);
	// A missing control, one that is not a line edit and an empty selection all give "".
	auto *edit = control ? qobject_cast<QLineEdit *>(Window::Of(control)->widget) : nullptr;
	return edit ? edit->selectedText().toStdString() : "";
}

bool Driver::IsVisible() const { return Window::Of(&m_dialog) && WindowOf(m_dialog).widget->isVisible(); }

// Fixes both the minimum and the maximum size, so the window keeps this size until the next call
// that changes them.
void Driver::SetClientSize(int w, int h) { WindowOf(m_dialog).widget->setFixedSize(w, h); }

CRect Driver::ControlRect(int nID) const
{
	CWnd *control = m_dialog.GetDlgItem(nID);
	if (!control)
		return CRect();
	const QRect r = Window::Of(control)->widget->geometry();
	// QRect::right() is the last pixel inside, while a CRect ends one past it: a control at 5 that
	// is 10 wide has right() 14 but must give 15.
	return CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
}

std::string Driver::FontFamily() const { return QFontInfo(WindowOf(m_dialog).widget->font()).family().toStdString(); }

BaseUnits Driver::DialogBaseUnits() const
{
	const auto units = afx_detail::DialogUnits::Of(WindowOf(m_dialog).widget->font());
	return BaseUnits{units.baseX, units.baseY};
}

std::vector<StaticTextLayout> Driver::StaticTexts() const
{
	std::vector<StaticTextLayout> texts;
	for (const auto &control : WindowOf(m_dialog).controls) {
		auto *text = dynamic_cast<afx_detail::StaticText *>(Window::Of(control.get())->widget);
		if (!text)
			continue;
		const afx_detail::TextFit fit = text->Fit();
		const QRect r = text->geometry();
		StaticTextLayout layout{text->Text().toStdString(),
		                        CRect(r.left(), r.top(), r.left() + r.width(), r.top() + r.height()),
		                        {},
		                        fit.font.pixelSize(),
		                        fit.elided};
		for (const QString &line : fit.lines)
			layout.lines.push_back(line.toStdString());
		texts.push_back(std::move(layout));
	}
	return texts;
}

std::vector<TimerInfo> Driver::Timers() const
{
	std::vector<TimerInfo> timers;
	for (const auto &[id, timer] : WindowOf(m_dialog).timers) {
		timers.push_back({id, static_cast<UINT>(timer->interval()), timer->timerType() == Qt::PreciseTimer});
	}
	return timers;
}

bool Driver::FireTimer(UINT_PTR id)
{
	const auto &timers = WindowOf(m_dialog).timers;
	if (timers.find(id) == timers.end())
		return false;
	// Sends the message at once instead of waiting for the interval. The handler may stop the
	// timer, so the map entry must not be used after this.
	m_dialog.SendMessage(WM_TIMER, id);
	return true;
}

std::vector<MenuEntry> Driver::SystemMenu() const
{
	// FALSE asks for the menu as it stands; TRUE would reset it to the default.
	CMenu *menu = m_dialog.GetSystemMenu(FALSE);
	if (!menu)
		return {};
	const DialogWindow &window = WindowOf(m_dialog);
	return ToEntries(afx_detail::SystemMenuEntries(*menu->m_hMenu, window.style, window.widget->isMinimized()));
}

bool Driver::SystemMenuOpen() const
{
	const DialogWindow *window = DialogWindow::Of(&m_dialog);
	return window && window->openMenu && window->openMenu->isVisible();
}

std::vector<MenuEntry> Driver::OpenMenuEntries() const
{
	std::vector<MenuEntry> entries;
	// An open popup of another kind, such as a drop-down list, fails the cast and gives an empty
	// result.
	auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
	if (!menu)
		return entries;
	for (QAction *action : menu->actions()) {
		entries.push_back({action->text().toStdString(), 0, action->isSeparator(), action->isEnabled()});
	}
	return entries;
}

void Driver::ProcessEvents()
{
	// Handlers can start further work while a pass runs, so a few passes are made; a longer chain
	// may still be unfinished after the third.
	for (int i = 0; i < 3; ++i)
		QApplication::processEvents(QEventLoop::AllEvents);
}

bool Driver::RunEventsUntil(const std::function<bool()> &done, int timeoutMs)
{
	QElapsedTimer clock;
	clock.start();
	// The condition is tested before events run, so one that already holds returns at once, and a
	// timeout of 0 runs no events. done() is called once more after the loop, so it must bear
	// repeated calls.
	while (!done() && clock.elapsed() < timeoutMs)
		QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
	return done();
}

bool Driver::Screenshot(const std::string &path) const
{
	return WindowOf(m_dialog).widget->grab().save(QString::fromStdString(path), "PNG");
}

} // namespace afxtest
