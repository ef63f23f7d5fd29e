// Resource ids of the sample dialogs the tests run.
#pragma once

#define IDD_SAMPLE 500
#define IDD_SAMPLE_ABOUT 501
#define IDD_SAMPLE_NOTABSTOP 502
#define IDC_SAMPLE_TEXT 1000
#define IDC_SAMPLE_SHOW 1001
#define IDR_SAMPLE_ICON 600
#define IDS_SAMPLE_PROMPT 700
#define IDS_SAMPLE_MENU 701
#define IDS_SAMPLE_KANA 702
#define IDM_SAMPLE_ABOUT 0x0010
#define ID_SAMPLE_APP_COMMAND 0x8001
