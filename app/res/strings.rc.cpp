// String table of Orbelin.
#include "afx.h"
#include "resource.h"

namespace {

const afxres::StringTable kStrings{{
    {IDS_ABOUTBOX, "Orbelin のﾊﾞｰｼﾞｮﾝ情報(&A)..."},
    {IDP_SOCKETS_INIT_FAILED, "Windows ｿｹｯﾄの初期化に失敗しました。"},
}};
AFX_RESOURCE(kStrings);

} // namespace
