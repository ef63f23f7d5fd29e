/*
 * Turns console control requests into one manual-reset event, which stays signalled once set.
 */
#include "termination.h"

#include <windows.h>

namespace board_os {
namespace {

HANDLE g_termination = nullptr;

BOOL WINAPI OnConsoleEvent(DWORD)
{
	::SetEvent(g_termination);
	// TRUE keeps the default handler from ending the process on Ctrl+C.
	return TRUE;
}

} // namespace

void *TerminationEvent()
{
	if (!g_termination) {
		g_termination = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
		::SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
	}
	return g_termination;
}

} // namespace board_os
