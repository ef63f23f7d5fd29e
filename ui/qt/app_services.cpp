// The Linux platform's side of the application object: the executable's
// name, the socket layer (none to start), message boxes, system metrics.
#include <string>
#include <unistd.h>

#include "afx/winapp.h"
#include "core/codepage.h"
#include "core/hooks.h"
#include "core/platform.h"

namespace afx_detail {

std::string ExecutableFileName(const char *argv0)
{
	std::string path;
	char buffer[4096];
	const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
	if (n > 0)
		path.assign(buffer, static_cast<size_t>(n));
	else if (argv0)
		path = argv0;
	const size_t slash = path.find_last_of('/');
	return Utf8ToCp932(slash == std::string::npos ? path : path.substr(slash + 1));
}

} // namespace afx_detail

BOOL AfxSocketInit(WSADATA *lpwsaData)
{
	if (afx_detail::HasSocketStarter())
		return afx_detail::StartSockets(lpwsaData);
	if (lpwsaData)
		*lpwsaData = WSADATA{0x0101, 0x0101};
	return TRUE;
}

int GetSystemMetrics(int nIndex)
{
	switch (nIndex) {
	case SM_CXICON:
	case SM_CYICON: return 32;
	case SM_CXSMICON:
	case SM_CYSMICON: return 16;
	default: return 0;
	}
}
