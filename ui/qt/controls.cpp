/*
 * Builds the object and the window for one control of a dialog template. CreateControl looks up
 * the control's kind in a constant table that pairs an object factory with a window factory, runs
 * both and attaches the window to the object.
 */
#include "qt/controls.h"

#include "qt/dialog_window.h"
#include "qt/edit_control.h"
#include "qt/icon_control.h"
#include "qt/push_button.h"
#include "qt/text_control.h"

namespace afx_detail {
namespace {

// One class of control: the object programs see and the window behind it.
struct ControlClass {
	afxres::ControlKind kind;
	std::unique_ptr<CWnd> (*object)();
	Window *(*window)(CWnd &wnd, const afxres::Control &c, DialogWindow &dialog);
};

template <class Object>
std::unique_ptr<CWnd> MakeObject()
{
	return std::make_unique<Object>();
}

template <class Kind>
Window *MakeWindow(CWnd &wnd, const afxres::Control &c, DialogWindow &dialog)
{
	return new Kind(wnd, c, dialog);
}

// ClassOf falls back on index 3 for a kind not listed, so the text entry must keep that place.
constexpr ControlClass kClasses[] = {
    {afxres::ControlKind::PushButton, MakeObject<CButton>, MakeWindow<PushButton>},
    {afxres::ControlKind::DefPushButton, MakeObject<CButton>, MakeWindow<PushButton>},
    {afxres::ControlKind::Edit, MakeObject<CEdit>, MakeWindow<EditControl>},
    {afxres::ControlKind::Text, MakeObject<CStatic>, MakeWindow<TextControl>},
    {afxres::ControlKind::Icon, MakeObject<CStatic>, MakeWindow<IconControl>},
};

const ControlClass &ClassOf(afxres::ControlKind kind)
{
	for (const ControlClass &entry : kClasses) {
		if (entry.kind == kind)
			return entry;
	}
	return kClasses[3]; // a static text
}

} // namespace

std::unique_ptr<CWnd> CreateControl(const afxres::Control &c, DialogWindow &dialog)
{
	const ControlClass &type = ClassOf(c.kind);
	std::unique_ptr<CWnd> control = type.object();
	// The window factory takes the object by reference, so the object has to be made first.
	Window::Attach(*control, type.window(*control, c, dialog));
	return control;
}

} // namespace afx_detail
