#include "console_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace board_os {

bool PrepareOutput(std::FILE *out)
{
	const int fd = ::_fileno(out);
	HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
	DWORD mode = 0;
	if (handle == INVALID_HANDLE_VALUE || !::GetConsoleMode(handle, &mode)) {
		::_setmode(fd, _O_BINARY);
		return false;
	}
	::SetConsoleOutputCP(CP_UTF8);
	::SetConsoleMode(handle, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
	return true;
}

} // namespace board_os
