// A main dialog shaped like the program's (default button first, an edit box,
// a second button, a prompt), an About box with an icon, and strings.
#include "afx.h"
#include "sample_resources.h"

namespace {

constexpr DWORD kDialogStyle = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;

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

// 32 x 32 and 16 x 16: a dark frame around a green screen, transparent corner.
const char kBig[] =
    ".000000000000000000000000000000."
    "0111111111111111111111111111111" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AA00AA00AA00AAAAAAAAAAAAAAAA1" "0"
    "01AA00AA00AA00AAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "01AAAAAAAAAAAAAAAAAAAAAAAAAAAA1" "0"
    "0111111111111111111111111111111" "0"
    "00000000000000000000000000000000"
    ".000000000000000000000000000000.";
const char kSmall[] =
    "0000000000000000" "0111111111111110" "01AAAAAAAAAAAA10" "01A0A0AAAAAAAA10"
    "01AAAAAAAAAAAA10" "01AAAAAAAAAAAA10" "01AAAAAAAAAAAA10" "01AAAAAAAAAAAA10"
    "01AAAAAAAAAAAA10" "01AAAAAAAAAAAA10" "01AAAAAAAAAAAA10" "01AAAAAAAAAAAA10"
    "01AAAAAAAAAAAA10" "0111111111111110" "0000000000000000" "0000000000000000";
constexpr std::array<std::uint32_t, 16> kPalette{0x000000, 0x808080, 0x800000, 0x808000, 0x008000, 0x008080,
                                                 0x000080, 0x800080, 0xC0C0C0, 0xFF0000, 0x00FF00, 0xFFFF00,
                                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
const afxres::Icon kIcon{IDR_SAMPLE_ICON, {{32, 32, kPalette, kBig}, {16, 16, kPalette, kSmall}}};
AFX_RESOURCE(kIcon);

const afxres::StringTable kStrings{{
    {IDS_SAMPLE_PROMPT, "ｿｹｯﾄの初期化に失敗しました。"},
    {IDS_SAMPLE_MENU, "Sample のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
}};
AFX_RESOURCE(kStrings);

}  // namespace
