// Basic types, handles and message constants on Windows: the platform's own
// (<windows.h>, ANSI API), plus the few names the class library adds.
#pragma once

#ifdef UNICODE
#error "The class library uses the ANSI API: build without UNICODE"
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef STRICT
#define STRICT
#endif
#include <windows.h>

#include <cstdint>

// Marks message handlers in class declarations (expands to nothing).
#define afx_msg

// Dialog command ids the platform headers leave out.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
#define ID_HELP 0xE146

// Windows Sockets start-up data (winsock.h); only passed through.
struct WSAData;
typedef struct WSAData WSADATA;
