// Points where the library's platform services can be replaced: the test
// seam answers message boxes, watches icon drawing and starts sockets its
// own way (failing them where a test asks it to).
#pragma once

#include <functional>
#include <string>

#include "afx/types.h"
#include "afx/winapp.h"

class CWnd;
class CDialog;

namespace afx_detail {

struct MessageBoxRequest {
	std::string text;    // UTF-8
	std::string caption; // UTF-8
	UINT type;           // MB_ flags, icon included
	CWnd *owner;         // nullptr: no owner window
};

// Shows a message box and returns the button chosen (IDOK).
using MessageBoxPresenter = std::function<int(const MessageBoxRequest &)>;
// Replaces the platform's message box (empty: back to the platform's).
void SetMessageBoxPresenter(MessageBoxPresenter presenter);
bool HasMessageBoxPresenter();
// Asks the presenter (there must be one).
int PresentMessageBox(const MessageBoxRequest &request);

// Told of every icon drawn through a device context.
using DrawIconObserver = std::function<void(int x, int y, HICON icon)>;
void SetDrawIconObserver(DrawIconObserver observer);
void NotifyDrawIcon(int x, int y, HICON icon);

// Told of every dialog once it is shown and its modal loop runs.
using ModalObserver = std::function<void(CDialog &dialog)>;
void SetModalObserver(ModalObserver observer);
bool HasModalObserver();
void NotifyModalShown(CDialog &dialog);

// Starts Windows Sockets in place of the platform's AfxSocketInit (empty:
// back to the platform's).
using SocketStarter = std::function<BOOL(WSADATA *data)>;
void SetSocketStarter(SocketStarter starter);
bool HasSocketStarter();
// Asks the starter (there must be one).
BOOL StartSockets(WSADATA *data);

} // namespace afx_detail
