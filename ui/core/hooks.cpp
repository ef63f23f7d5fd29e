/*
 * Keeps one replaceable callback per service in a function-local static, built on first use, so a
 * setter run from another file's static initialiser still finds its slot ready. Setting an empty
 * function clears the slot. The Notify functions skip an empty slot, while the calls that must
 * return an answer do not check.
 */
#include "core/hooks.h"

namespace afx_detail {
namespace {

MessageBoxPresenter &Presenter()
{
	static MessageBoxPresenter presenter;
	return presenter;
}

DrawIconObserver &IconObserver()
{
	static DrawIconObserver observer;
	return observer;
}

ModalObserver &TheModalObserver()
{
	static ModalObserver observer;
	return observer;
}

SocketStarter &Starter()
{
	static SocketStarter starter;
	return starter;
}

} // namespace

void SetMessageBoxPresenter(MessageBoxPresenter presenter) { Presenter() = std::move(presenter); }
bool HasMessageBoxPresenter() { return static_cast<bool>(Presenter()); }

// An empty std::function throws std::bad_function_call here, so HasMessageBoxPresenter has to be
// true first.
int PresentMessageBox(const MessageBoxRequest &request) { return Presenter()(request); }

void SetDrawIconObserver(DrawIconObserver observer) { IconObserver() = std::move(observer); }

void NotifyDrawIcon(int x, int y, HICON icon)
{
	if (IconObserver())
		IconObserver()(x, y, icon);
}

void SetModalObserver(ModalObserver observer) { TheModalObserver() = std::move(observer); }
bool HasModalObserver() { return static_cast<bool>(TheModalObserver()); }
void NotifyModalShown(CDialog &dialog)
{
	if (TheModalObserver())
		TheModalObserver()(dialog);
}

void SetSocketStarter(SocketStarter starter) { Starter() = std::move(starter); }
bool HasSocketStarter() { return static_cast<bool>(Starter()); }
BOOL StartSockets(WSADATA *data) { return Starter()(data); }

} // namespace afx_detail
