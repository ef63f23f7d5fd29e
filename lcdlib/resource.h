// Resource identifiers of Quasel.dll (Quasel.rc).
#pragma once

// "Windows ｿｹｯﾄの初期化に失敗しました。": the load step could not start Windows Sockets.
#define IDP_SOCKETS_INIT_FAILED 101
