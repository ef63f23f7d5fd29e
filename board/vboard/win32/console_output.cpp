#include "text_output.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "link/win32/utf8.h"

namespace board_os {
namespace {

// The console behind `out`, or null when it goes elsewhere.
HANDLE ConsoleOf(std::FILE *out)
{
	HANDLE handle = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(out)));
	DWORD mode = 0;
	return handle != INVALID_HANDLE_VALUE && ::GetConsoleMode(handle, &mode) ? handle : nullptr;
}

} // namespace

// The C runtime hands a console its bytes one character at a time in the
// console's code page; as UTF-16 the text arrives whole, escape codes too.
void WriteText(std::FILE *out, std::string_view utf8)
{
	HANDLE console = ConsoleOf(out);
	if (!console) {
		std::fwrite(utf8.data(), 1, utf8.size(), out);
		return;
	}
	std::fflush(out);
	const std::wstring text = Widen(std::string(utf8));
	DWORD written = 0;
	::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

// Through the console's own functions, which every console follows.
void EraseLinesAbove(std::FILE *out, int lines)
{
	HANDLE console = ConsoleOf(out);
	CONSOLE_SCREEN_BUFFER_INFO info{};
	if (!console || !::GetConsoleScreenBufferInfo(console, &info)) {
		std::fprintf(out, "\x1b[%dA\r\x1b[J", lines);
		return;
	}
	std::fflush(out);
	const COORD top{0, static_cast<SHORT>(info.dwCursorPosition.Y > lines ? info.dwCursorPosition.Y - lines : 0)};
	const DWORD cells = static_cast<DWORD>(info.dwSize.Y - top.Y) * static_cast<DWORD>(info.dwSize.X);
	DWORD done = 0;
	::FillConsoleOutputCharacterW(console, L' ', cells, top, &done);
	::FillConsoleOutputAttribute(console, info.wAttributes, cells, top, &done);
	::SetConsoleCursorPosition(console, top);
}

bool PrepareOutput(std::FILE *out)
{
	HANDLE console = ConsoleOf(out);
	if (!console) {
		::_setmode(::_fileno(out), _O_BINARY);
		return false;
	}
	DWORD mode = 0;
	::GetConsoleMode(console, &mode);
	::SetConsoleMode(console, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
	return true;
}

} // namespace board_os
