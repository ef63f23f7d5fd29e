/*
 * Walks a dialog template from front to back with one ByteReader: header, menu and class, caption,
 * font, then the controls. Where a field lies depends on the length of those before it, so values
 * that are not used must still be read, and in this order. KindOf and SetTitle take the reader
 * only to report errors at its present offset.
 */
#include "resfile/dialog_template.h"

#include <string>

#include "resfile/byte_reader.h"
#include "resfile/res_file.h"
#include "resfile/utf16.h"

namespace afxres {
namespace {

constexpr std::uint16_t kClassButton = 0x0080;
constexpr std::uint16_t kClassEdit = 0x0081;
constexpr std::uint16_t kClassStatic = 0x0082;
constexpr DWORD kButtonTypeMask = 0x000F;
constexpr DWORD kStaticTypeMask = 0x001F;
constexpr DWORD kEditMultiline = 0x0004;

// An absent menu or class may come as ordinal 0 or as an empty text.
bool IsNone(const ResourceName &name) { return name.numeric ? name.id == 0 : name.text.empty(); }

// A class given by number is compared by number alone. For a class given by name, text must be in
// capitals, as only the template's side is folded: "Button" matches "BUTTON".
bool SameClass(const ResourceName &name, std::uint16_t ordinal, const char *text)
{
	if (name.numeric)
		return name.id == ordinal;
	if (name.text.size() != std::char_traits<char>::length(text))
		return false;
	for (std::size_t i = 0; i < name.text.size(); ++i) {
		const char c = name.text[i];
		if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != text[i])
			return false;
	}
	return true;
}

std::string Hex(DWORD value)
{
	static const char digits[] = "0123456789ABCDEF";
	std::string text = "0x";
	// Starts at the top four bits and writes leading zeros too, so the result has eight digits:
	// 0x50 gives "0x00000050".
	for (int shift = 28; shift >= 0; shift -= 4)
		text += digits[(value >> shift) & 0xF];
	return text;
}

ControlKind KindOf(const ResourceName &cls, DWORD style, const ByteReader &in)
{
	if (SameClass(cls, kClassButton, "BUTTON")) {
		// The low four bits hold one number, not separate flags, so they are compared as a whole:
		// 0x50010001 leaves 1, which is BS_DEFPUSHBUTTON.
		if ((style & kButtonTypeMask) == BS_PUSHBUTTON)
			return ControlKind::PushButton;
		if ((style & kButtonTypeMask) == BS_DEFPUSHBUTTON)
			return ControlKind::DefPushButton;
		in.Fail("button style " + Hex(style) + " is not a push button, the only kind of button supported");
	}
	if (SameClass(cls, kClassEdit, "EDIT")) {
		if (style & kEditMultiline)
			in.Fail("multi-line edit controls are not supported");
		return ControlKind::Edit;
	}
	if (SameClass(cls, kClassStatic, "STATIC")) {
		// SS_LEFT is zero, so it can be recognised only by comparing the masked type, not by
		// testing a bit.
		if ((style & kStaticTypeMask) == SS_LEFT)
			return ControlKind::Text;
		if ((style & kStaticTypeMask) == SS_ICON)
			return ControlKind::Icon;
		in.Fail("static style " + Hex(style) + " is neither left-aligned text nor an icon, the kinds supported");
	}
	in.Fail("control class " + cls.Describe() + " is not supported (push buttons, edits and statics are)");
}

// Title: the icon's id for icons, text for the others (none for an empty edit).
void SetTitle(Control &control, const ResourceName &title, TextStore &store, const ByteReader &in)
{
	if (control.kind == ControlKind::Icon) {
		if (!title.numeric)
			in.Fail("icon control names its icon " + title.Describe() + "; only numeric ids are supported");
		control.icon = title.id;
		return;
	}
	if (title.numeric)
		in.Fail("control title is an ordinal; only icons take one");
	// An empty edit keeps the text that Control{} gave it; an empty static text is still stored.
	if (control.kind == ControlKind::Edit && title.text.empty())
		return;
	control.text = store.Keep(title.text);
}

Control ReadControl(ByteReader &in, bool extended, TextStore &store)
{
	// Counted from the start of the template: after a control that ends at byte 50, the next
	// begins at 52.
	in.AlignTo4();
	Control control{};
	if (extended) {
		// The two formats hold the styles in opposite order.
		in.U32(); // help id
		control.exStyle = in.U32();
		control.style = in.U32();
	} else {
		control.style = in.U32();
		control.exStyle = in.U32();
	}
	control.x = in.I16();
	control.y = in.I16();
	control.cx = in.I16();
	control.cy = in.I16();
	// The plain format's 16 bits are widened with their sign, so 0xFFFF becomes -1, the same id as
	// 0xFFFFFFFF in the extended format.
	control.id = extended ? static_cast<std::int32_t>(in.U32()) : in.I16();
	const ResourceName cls = ReadNameOrOrdinal(in);
	const ResourceName title = ReadNameOrOrdinal(in);
	// The creation data is not used but has to be passed, or the next control would be read from
	// its middle. A plain control with 6 here skips 4 bytes; with 0 or 1 it skips none.
	const std::uint16_t extra = in.U16();
	// The plain format counts the size word in its creation data, the extended one does not.
	in.Bytes(extended ? extra : (extra >= 2 ? extra - 2u : 0u));
	// The kind must be set before the title, because SetTitle decides by it whether a number or a
	// text is allowed.
	control.kind = KindOf(cls, control.style, in);
	SetTitle(control, title, store, in);
	return control;
}

} // namespace

Dialog ReadDialogTemplate(std::span<const std::uint8_t> data, UINT id, TextStore &store)
{
	ByteReader in(data, "dialog " + std::to_string(id));
	Dialog dialog{};
	dialog.id = id;
	// Stays in force for templates without a charset byte: plain ones and those without
	// DS_SETFONT.
	dialog.charset = 1;
	const std::uint16_t version = in.U16();
	const std::uint16_t signature = in.U16();
	// A plain template has its style in these four bytes, which would then have to be 0xFFFF0001.
	dialog.extended = version == 1 && signature == 0xFFFF;
	std::uint16_t count = 0;
	if (dialog.extended) {
		in.U32(); // help id
		dialog.exStyle = in.U32();
		dialog.style = in.U32();
	} else {
		// The bytes just read were the plain format's style, so they are read again.
		in.Seek(0);
		dialog.style = in.U32();
		dialog.exStyle = in.U32();
	}
	count = in.U16();
	dialog.x = in.I16();
	dialog.y = in.I16();
	dialog.cx = in.I16();
	dialog.cy = in.I16();
	if (!IsNone(ReadNameOrOrdinal(in)))
		in.Fail("dialogs with a menu are not supported");
	if (!IsNone(ReadNameOrOrdinal(in)))
		in.Fail("dialogs of a window class of their own are not supported");
	dialog.caption = store.Keep(ReadZeroTerminated(in));
	// The font fields are there only with this style bit; reading them without it would eat into
	// the first control.
	if (dialog.style & DS_SETFONT) {
		dialog.pointSize = in.U16();
		if (dialog.extended) {
			dialog.weight = in.U16();
			dialog.italic = in.U8() != 0;
			dialog.charset = in.U8();
		}
		dialog.face = store.Keep(ReadZeroTerminated(in));
	}
	for (std::uint16_t i = 0; i < count; ++i) {
		try {
			dialog.controls.push_back(ReadControl(in, dialog.extended, store));
		} catch (const FormatError &error) {
			// Puts the control's number, counted from one, before the reader's message, as in
			// "control 3 of dialog 102: ...".
			throw FormatError("control " + std::to_string(i + 1) + " of " + error.what());
		}
	}
	return dialog;
}

} // namespace afxres
