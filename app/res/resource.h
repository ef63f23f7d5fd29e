// Resource and command identifiers of Orbelin. Plain #define lines only: the
// resource compiler reads this file as well as the C++ sources.
#pragma once

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_ORBELIN_DIALOG 102
#define IDP_SOCKETS_INIT_FAILED 103
#define IDR_MAINFRAME 128

#define IDC_TEXT 1000
#define IDC_DISPLAY 1001

// System-menu command of the About entry: a multiple of 16 (the low four
// bits of system commands are the platform's) far below its own commands.
#define IDM_ABOUTBOX 0x0010

// The clock timer.
#define IDT_CLOCK 1
