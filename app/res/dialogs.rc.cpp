// Dialog templates of Orbelin, in dialog units.
#include "afx.h"
#include "resource.h"

namespace {

using afxres::ControlKind;

// The order of the controls is the tab order. IDOK stands first, so it takes the focus when
// OnInitDialog returns TRUE, and as the default button it also answers Enter while the user types
// in the edit box. ES_AUTOHSCROLL lets text run past the 108 units of the box, so its width sets
// no limit on the length; DoDataExchange does that.
const afxres::Dialog kMainDialog{
    .id = IDD_ORBELIN_DIALOG,
    .x = 0, .y = 0, .cx = 155, .cy = 73,
    .style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .exStyle = WS_EX_APPWINDOW,
    .caption = "Orbelin",
    .pointSize = 9,
    .face = "ＭＳ Ｐゴシック",
    .controls = {
        {ControlKind::DefPushButton, IDOK, "終了", 96, 52, 50, 14, WS_VISIBLE | WS_TABSTOP},
        {ControlKind::Edit, IDC_TEXT, nullptr, 8, 26, 108, 12, WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL},
        {ControlKind::PushButton, IDC_DISPLAY, "表示", 120, 26, 26, 12, WS_VISIBLE | WS_TABSTOP},
        {ControlKind::Text, IDC_STATIC, "半角文字を入力して「表示」を押してください。", 8, 6, 134, 12,
         WS_VISIBLE | WS_GROUP},
    },
};
AFX_RESOURCE(kMainDialog);

// No WS_VISIBLE here, unlike the main dialog: the modal run shows the box. OK is the one tab stop,
// so it gets the focus although it is listed last.
const afxres::Dialog kAboutBox{
    .id = IDD_ABOUTBOX,
    .x = 0, .y = 0, .cx = 235, .cy = 55,
    .style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT,
    .exStyle = 0,
    .caption = "Orbelinのﾊﾞｰｼﾞｮﾝ情報",
    .pointSize = 9,
    .face = "ＭＳ Ｐゴシック",
    .controls = {
        {ControlKind::Icon, IDC_STATIC, nullptr, 11, 17, 20, 20, WS_VISIBLE, IDR_MAINFRAME},
        {ControlKind::Text, IDC_STATIC, "Orbelin Version 1.0", 40, 10, 119, 8, WS_VISIBLE | WS_GROUP | SS_NOPREFIX},
        {ControlKind::Text, IDC_STATIC, "LCD に時計と一行の文字を表示します", 40, 25, 119, 8, WS_VISIBLE | WS_GROUP},
        {ControlKind::DefPushButton, IDOK, "OK", 178, 7, 50, 14, WS_VISIBLE | WS_GROUP | WS_TABSTOP},
    },
};
AFX_RESOURCE(kAboutBox);

} // namespace
