// A main dialog shaped like the program's (default button first, an edit box,
// a second button, a prompt), an About box with an icon, and strings.
#include <algorithm>
#include <string>

#include "afx.h"
#include "afx_resources.h"
#include "sample_resources.h"

namespace {

// kSample and kNoTabStop share this set; kAbout spells out the same flags without WS_VISIBLE.
// DS_SETFONT goes with the pointSize and face that each dialog supplies.
constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

// The order of the controls is the tab order: IDOK, the edit box, then IDC_SAMPLE_SHOW. Both
// buttons end at x = 146 (96 + 50 and 120 + 26), so moving one breaks the alignment.
const afxres::Dialog kSample{
    .id = IDD_SAMPLE, .x = 0, .y = 0, .cx = 155, .cy = 73, .style = kDialogStyle,
    .exStyle = WS_EX_APPWINDOW, .caption = "Sample", .pointSize = 9, .face = "ＭＳ Ｐゴシック",
    .controls = {
        {afxres::ControlKind::DefPushButton, IDOK, "終了", 96, 52, 50, 14, WS_VISIBLE | WS_TABSTOP},
        {afxres::ControlKind::Edit, IDC_SAMPLE_TEXT, nullptr, 8, 26, 108, 12,
         WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {afxres::ControlKind::PushButton, IDC_SAMPLE_SHOW, "表示", 120, 26, 26, 12, WS_VISIBLE | WS_TABSTOP},
        {afxres::ControlKind::Text, IDC_STATIC, "半角文字を入力して「表示」を押してください。", 8, 6, 134, 12,
         WS_VISIBLE | WS_GROUP},
    }};
AFX_RESOURCE(kSample);

// The two texts cover both ways of treating an ampersand: with SS_NOPREFIX a single & is shown as
// it stands, without it "A && B" shows as "A & B".
const afxres::Dialog kAbout{
    .id = IDD_SAMPLE_ABOUT, .x = 0, .y = 0, .cx = 235, .cy = 55,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT, .exStyle = 0,
    .caption = "Sampleのﾊﾞｰｼﾞｮﾝ情報", .pointSize = 9, .face = "ＭＳ Ｐゴシック",
    .controls = {
        {afxres::ControlKind::Icon, IDC_STATIC, nullptr, 11, 17, 20, 20, WS_VISIBLE, IDR_SAMPLE_ICON},
        {afxres::ControlKind::Text, IDC_STATIC, "Sample Version 1.0 & more", 40, 10, 119, 8,
         WS_VISIBLE | WS_GROUP | SS_NOPREFIX},
        {afxres::ControlKind::Text, IDC_STATIC, "A && B", 40, 25, 119, 8, WS_VISIBLE | WS_GROUP},
        {afxres::ControlKind::DefPushButton, IDOK, "OK", 178, 7, 50, 14, WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    }};
AFX_RESOURCE(kAbout);

// No tab stops at all: Enter still gives the default command.
const afxres::Dialog kNoTabStop{
    .id = IDD_SAMPLE_NOTABSTOP, .x = 0, .y = 0, .cx = 100, .cy = 40, .style = kDialogStyle,
    .exStyle = 0, .caption = "Plain", .pointSize = 9, .face = "ＭＳ Ｐゴシック",
    .controls = {{afxres::ControlKind::Text, IDC_STATIC, "text", 4, 4, 90, 10, WS_VISIBLE}}};
AFX_RESOURCE(kNoTabStop);

// A little LCD: black outer frame, grey bezel, green screen with two dark
// dots, transparent corners; one picture at 32 x 32 and at 16 x 16.
std::string LcdPicture(int size) {
    // One character per pixel, rows from the top with no separators, so size * size in all.
    std::string pixels;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // Distance to the nearest border, 0 on the outermost ring. With size 16, x = 5 and y =
            // 1 give min(1, 10) = 1, a bezel pixel.
            const int edge = std::min(std::min(x, y), std::min(size - 1 - x, size - 1 - y));
            const bool corner = (x == 0 || x == size - 1) && (y == 0 || y == size - 1);
            const bool dot = y == 4 && (x == 4 || x == 8);
            // The corner test has to come first: corners also have edge 0 and would otherwise turn
            // black.
            pixels += corner ? '.' : edge == 0 ? '0' : edge == 1 ? '1' : dot ? '0' : 'A';
        }
    }
    return pixels;
}
// Named objects placed above kIcon, because it takes their c_str(): objects in one file are
// initialised from top to bottom, and a temporary's characters would be gone after the statement.
const std::string kBig = LcdPicture(32);
const std::string kSmall = LcdPicture(16);
// A pixel character is a hex digit that picks the entry: '1' is 0x808080, 'A' is entry 10,
// 0x00FF00.
constexpr std::array<std::uint32_t, 16> kPalette{0x000000, 0x808080, 0x800000, 0x808000, 0x008000, 0x008080,
                                                 0x000080, 0x800080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
const afxres::Icon kIcon{IDR_SAMPLE_ICON, {{32, 32, kPalette, kBig.c_str()}, {16, 16, kPalette, kSmall.c_str()}}};
AFX_RESOURCE(kIcon);

const afxres::StringTable kStrings{{
    {IDS_SAMPLE_PROMPT, "ｿｹｯﾄの初期化に失敗しました。"},
    {IDS_SAMPLE_MENU, "Sample のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
}};
AFX_RESOURCE(kStrings);

}  // namespace
