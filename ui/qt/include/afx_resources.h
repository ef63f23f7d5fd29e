// Resources of a program, registered by numeric id: dialog templates,
// string tables and icons. On Linux the library keeps a program's resources
// itself (on Windows the platform reads them from the executable), so this
// registry is the Linux backend's; afx.h does not include it.
//
// A program's resources normally come from its resource script, compiled
// into the standard format and embedded by the build (orbelin_add_resources
// in cmake/Resources.cmake), which registers them with RegisterCompiled at
// start-up. They can also be given as plain data and registered with
// AFX_RESOURCE:
//
//   static const afxres::Dialog kMain{ .id = IDD_MAIN, ... };
//   AFX_RESOURCE(kMain);
//
// Registration runs from static objects, so resource files must be compiled
// into the executable itself (or an OBJECT library), not a static library
// from which the linker could drop them. A later registration of the same
// id replaces the earlier one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "afx/types.h"

namespace afxres {

enum class ControlKind {
	PushButton,    // PUSHBUTTON
	DefPushButton, // DEFPUSHBUTTON: the dialog's default button
	Edit,          // EDITTEXT: single-line edit
	Text,          // LTEXT: left-aligned static text
	Icon,          // ICON: static icon (Control::icon)
};

// One control; position and size in dialog units. Texts are UTF-8.
struct Control {
	ControlKind kind;
	int id;           // IDC_STATIC (-1) for statics without id
	const char *text; // nullptr for edits and icons
	int x, y, cx, cy;
	DWORD style;   // WS_VISIBLE, WS_TABSTOP, WS_GROUP, WS_BORDER, ES_AUTOHSCROLL, SS_NOPREFIX, ...
	UINT icon = 0; // ControlKind::Icon: the icon resource id
	DWORD exStyle = 0;
};

// A dialog template; controls in template order (= tab order).
struct Dialog {
	UINT id;
	int x, y, cx, cy;    // dialog units
	DWORD style;         // WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT
	DWORD exStyle;       // WS_EX_APPWINDOW
	const char *caption; // UTF-8
	int pointSize;       // font, e.g. 9
	const char *face;    // UTF-8, e.g. "ＭＳ Ｐゴシック"
	std::vector<Control> controls;
	bool extended = false; // an extended template (DIALOGEX), which carries the three fields below
	int weight = 0;        // 0 (don't care) or 100..900; 400 is normal
	bool italic = false;
	int charset = 1; // DEFAULT_CHARSET
};

// One image of an icon: either 16-colour pixel data or an embedded PNG/BMP.
// pixels: width * height characters row by row, each a hex digit '0'-'F'
// (index into palette) or '.' for transparent.
struct IconImage {
	int width;
	int height;
	std::array<std::uint32_t, 16> palette; // 0xRRGGBB
	const char *pixels;
	const unsigned char *encoded = nullptr; // alternatively: PNG/BMP bytes
	std::size_t encodedSize = 0;
};

struct Icon {
	UINT id;
	std::vector<IconImage> images; // e.g. 32 x 32 and 16 x 16
};

// One string of the string table (UTF-8; CString gets it as code page 932).
struct String {
	UINT id;
	const char *text;
};

struct StringTable {
	std::vector<String> strings;
};

void Register(const Dialog &dialog);
void Register(const Icon &icon);
void Register(const StringTable &table);
void Register(const String &string);

// Registers every dialog template, string table and icon of a compiled
// resource file (the standard .res format a resource compiler writes, e.g.
// windres -O res) and keeps what it reads for the life of the process. The
// bytes are only read during the call. Throws a std::runtime_error naming
// what is malformed, and then registers nothing.
void RegisterCompiled(const unsigned char *data, std::size_t size);

// Lookups; nullptr when the id is not registered.
const Dialog *FindDialog(UINT id);
const Icon *FindIcon(UINT id);
const char *FindString(UINT id); // UTF-8
// Removes string id (tests use it to stand for a missing entry).
void UnregisterString(UINT id);

// Writes the width x width image of icon id to a PNG file, for desktop
// integration (a build step exports the program icon); with `size`, scaled
// to size x size without smoothing (each pixel from its nearest one). Needs
// no display; false when the icon has no image of that width or the file
// can't be written.
bool SaveIconPng(UINT id, int width, const char *path, int size = 0);

struct Registration {
	template <class Resource>
	explicit Registration(const Resource &resource)
	{
		Register(resource);
	}
};

} // namespace afxres

#define AFX_RESOURCE_CONCAT2(a, b) a##b
#define AFX_RESOURCE_CONCAT(a, b) AFX_RESOURCE_CONCAT2(a, b)
#define AFX_RESOURCE(object)                                                                                                     \
	static const ::afxres::Registration AFX_RESOURCE_CONCAT(afxResourceRegistration_, __LINE__) { object }
