// Test fixture: a wsock32.dll whose WSAStartup does not give what Quasel
// asks for, selected with WINEDLLOVERRIDES=wsock32=n from the folder of the
// program under test. FAKE_WSOCK32_MODE chooses how it fails:
//   "error"   (default) WSAStartup fails with WSASYSNOTREADY;
//   "version" WSAStartup succeeds but grants version 2.2.
// FakeWsock32Calls reports how often each function was called and the
// version last asked for.
// Lean: windows.h would otherwise declare the real winsock functions.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <cstring>

namespace {

// The start of WSADATA, all this fake fills in (winsock.h's own declarations
// are imports, not to be defined here).
struct WsaDataStart {
	WORD wVersion;
	WORD wHighVersion;
};

constexpr int kWsaSysNotReady = 10091; // WSASYSNOTREADY

LONG g_startups = 0;
LONG g_cleanups = 0;
WORD g_requested = 0;

bool GrantsOtherVersion()
{
	char mode[32] = {};
	return GetEnvironmentVariableA("FAKE_WSOCK32_MODE", mode, sizeof mode) > 0 && std::strcmp(mode, "version") == 0;
}
} // namespace

extern "C" {

int WINAPI WSAStartup(WORD requested, WsaDataStart *data)
{
	InterlockedIncrement(&g_startups);
	g_requested = requested;
	if (!GrantsOtherVersion())
		return kWsaSysNotReady;
	data->wVersion = MAKEWORD(2, 2);
	data->wHighVersion = MAKEWORD(2, 2);
	return 0;
}

int WINAPI WSACleanup()
{
	InterlockedIncrement(&g_cleanups);
	return 0;
}

void WINAPI FakeWsock32Calls(LONG *startups, LONG *cleanups, WORD *requested)
{
	*startups = g_startups;
	*cleanups = g_cleanups;
	*requested = g_requested;
}

} // extern "C"
