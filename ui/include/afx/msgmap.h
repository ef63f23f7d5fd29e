// Command targets and message maps: static per-class tables that route window
// messages to handler methods, each table chained to its base class's table.
#pragma once

#include "afx/types.h"

// Declared early because the handler type below takes a pointer to it before the class is defined.
class CCmdTarget;

// One table row: the message (and for WM_COMMAND the notification code and
// control id) and the function that unpacks wParam/lParam into the handler call.
typedef LRESULT (*AFX_PMSG)(CCmdTarget *target, WPARAM wParam, LPARAM lParam);

// Rows are constant data built by the ON_ macros. nCode and nID stay 0 for messages other than
// WM_COMMAND, which matches the zeros CWnd::WindowProc passes to FindMessageEntry.
struct AFX_MSGMAP_ENTRY {
	UINT nMessage;
	UINT nCode;
	UINT nID;
	// The end is marked here and not by a zero id or code, since 0 is an ordinary value there:
	// BN_CLICKED is 0.
	AFX_PMSG pfn; // nullptr ends the table
};

// One link of the chain that a lookup follows from the object's own class towards CCmdTarget.
struct AFX_MSGMAP {
	// A function and not a table address, so a base class's table is fetched when needed and the
	// order in which source files initialise doesn't matter.
	const AFX_MSGMAP *(*pfnGetBaseMap)(); // nullptr at the root
	const AFX_MSGMAP_ENTRY *lpEntries;
};

// Base of windows and of the application object, which is why CWnd::OnCommand can hand a command
// on to the application through the same OnCmdMsg. Copying is disabled.
class CCmdTarget {
public:
	CCmdTarget() = default;
	CCmdTarget(const CCmdTarget &) = delete;
	CCmdTarget &operator=(const CCmdTarget &) = delete;
	virtual ~CCmdTarget() = default;

	// Routes command nID with notification nCode through the message map
	// (this class first, then its bases). TRUE if a handler took it.
	virtual BOOL OnCmdMsg(UINT nID, int nCode);

	// The entry for message (and for WM_COMMAND code/id) in this object's
	// map chain, or nullptr.
	const AFX_MSGMAP_ENTRY *FindMessageEntry(UINT nMessage, UINT nCode, UINT nID) const;

protected:
	// Static, so that a derived class's table can store its address without an object. It names
	// the table of the class it is called on.
	static const AFX_MSGMAP *GetThisMessageMap();
	// Virtual, so a lookup begun in base class code starts at the table of the object's real
	// class.
	virtual const AFX_MSGMAP *GetMessageMap() const;
};

// Goes inside the class body and needs a matching BEGIN_MESSAGE_MAP in one source file. It leaves
// the access level at protected, so members declared after it need their own specifier.
#define DECLARE_MESSAGE_MAP()                                                                                                    \
protected:                                                                                                                       \
	static const AFX_MSGMAP *GetThisMessageMap();                                                                                \
	virtual const AFX_MSGMAP *GetMessageMap() const;

// Opens the body of GetThisMessageMap and its row array, both of which END_MESSAGE_MAP closes, so
// only rows may stand between the two. ThisClass is what the rows cast their target to; it is
// marked maybe_unused because a map may have no rows, as CWnd's has none. baseClass must be the
// class whose handlers should be tried next: naming one further up skips the tables between.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                                                   \
	const AFX_MSGMAP *theClass::GetMessageMap() const { return GetThisMessageMap(); }                                            \
	const AFX_MSGMAP *theClass::GetThisMessageMap()                                                                              \
	{                                                                                                                            \
		using ThisClass [[maybe_unused]] = theClass;                                                                             \
		typedef baseClass TheBaseClass;                                                                                          \
		static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Adds the ending row with a null pfn, without which a lookup would run past the array, then links
// the table to the base class. Both tables are function-local statics, so the returned address
// stays valid for the rest of the program.
#define END_MESSAGE_MAP()                                                                                                        \
	{                                                                                                                            \
		0, 0, 0, nullptr                                                                                                         \
	}                                                                                                                            \
	}                                                                                                                            \
	;                                                                                                                            \
	static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]};                                \
	return &messageMap;                                                                                                          \
	}

// Handlers are named as members of the class (or a base), e.g. OnDisplay or
// CWinApp::OnHelp. Signatures:
//   ON_WM_SYSCOMMAND    void OnSysCommand(UINT nID, LPARAM lParam)
//   ON_WM_PAINT         void OnPaint()
//   ON_WM_QUERYDRAGICON HCURSOR OnQueryDragIcon()
//   ON_WM_TIMER         void OnTimer(UINT_PTR nIDEvent)   (UINT also accepted)
//   ON_WM_DESTROY       void OnDestroy()
//   ON_WM_CLOSE         void OnClose()
//   ON_BN_CLICKED / ON_COMMAND   void handler()
//   ON_MESSAGE          LRESULT handler(WPARAM, LPARAM)
#define ON_WM_SYSCOMMAND()                                                                                                       \
	{WM_SYSCOMMAND, 0, 0, [](CCmdTarget *t, WPARAM w, LPARAM l) -> LRESULT {                                                     \
		 static_cast<ThisClass *>(t)->OnSysCommand(static_cast<UINT>(w), l);                                                     \
		 return 0;                                                                                                               \
	 }},
// The handler gets no parameters; the CWnd version finds them again through Default(). As
// WindowProc returns straight after the row's function, default processing happens only if the
// handler asks for it.
#define ON_WM_PAINT()                                                                                                            \
	{WM_PAINT, 0, 0, [](CCmdTarget *t, WPARAM, LPARAM) -> LRESULT {                                                              \
		 static_cast<ThisClass *>(t)->OnPaint();                                                                                 \
		 return 0;                                                                                                               \
	 }},
// Returns the handler's icon handle as the message result, where the neighbouring rows return 0.
#define ON_WM_QUERYDRAGICON()                                                                                                    \
	{WM_QUERYDRAGICON, 0, 0, [](CCmdTarget *t, WPARAM, LPARAM) -> LRESULT {                                                      \
		 return reinterpret_cast<LRESULT>(static_cast<ThisClass *>(t)->OnQueryDragIcon());                                       \
	 }},
// The id is passed as UINT_PTR; a handler declared with UINT gets it converted implicitly, keeping
// the low bits where UINT is narrower.
#define ON_WM_TIMER()                                                                                                            \
	{WM_TIMER, 0, 0, [](CCmdTarget *t, WPARAM w, LPARAM) -> LRESULT {                                                            \
		 static_cast<ThisClass *>(t)->OnTimer(static_cast<UINT_PTR>(w));                                                         \
		 return 0;                                                                                                               \
	 }},
// A class that handles this should call its base class's OnDestroy, or the default processing of
// the message is left out.
#define ON_WM_DESTROY()                                                                                                          \
	{WM_DESTROY, 0, 0, [](CCmdTarget *t, WPARAM, LPARAM) -> LRESULT {                                                            \
		 static_cast<ThisClass *>(t)->OnDestroy();                                                                               \
		 return 0;                                                                                                               \
	 }},
// With this row in place, closing does what the handler does and no more; calling CWnd::OnClose
// from it brings the default behaviour back.
#define ON_WM_CLOSE()                                                                                                            \
	{WM_CLOSE, 0, 0, [](CCmdTarget *t, WPARAM, LPARAM) -> LRESULT {                                                              \
		 static_cast<ThisClass *>(t)->OnClose();                                                                                 \
		 return 0;                                                                                                               \
	 }},
// Matches notification code 0, the same as BN_CLICKED, so for one id this row has the same key as
// an ON_BN_CLICKED row. The cast on id allows a negative constant inside the braces, where
// narrowing would not compile. memberFxn is pasted after the arrow, so a qualified name such as
// CWinApp::OnHelp is called directly, without virtual dispatch.
#define ON_COMMAND(id, memberFxn)                                                                                                \
	{WM_COMMAND, 0, static_cast<UINT>(id), [](CCmdTarget *t, WPARAM, LPARAM) -> LRESULT {                                        \
		 static_cast<ThisClass *>(t)->memberFxn();                                                                               \
		 return 0;                                                                                                               \
	 }},
// The handler isn't told which control was clicked, so controls that share one need a row each and
// must be told apart some other way.
#define ON_BN_CLICKED(id, memberFxn)                                                                                             \
	{WM_COMMAND, BN_CLICKED, static_cast<UINT>(id), [](CCmdTarget *t, WPARAM, LPARAM) -> LRESULT {                               \
		 static_cast<ThisClass *>(t)->memberFxn();                                                                               \
		 return 0;                                                                                                               \
	 }},
// Hands both parameters over untouched and returns the handler's own result to the sender, so that
// value matters here.
#define ON_MESSAGE(message, memberFxn)                                                                                           \
	{static_cast<UINT>(message), 0, 0,                                                                                           \
	 [](CCmdTarget *t, WPARAM w, LPARAM l) -> LRESULT { return static_cast<ThisClass *>(t)->memberFxn(w, l); }},
