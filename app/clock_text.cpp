#include "clock_text.h"

#include "classic_locale.h"

// "%X" is the locale's time format; in the C locale it is HH:MM:SS on the
// 24-hour clock, so the formatting runs under the C locale.
bool FormatClockText(std::time_t when, char (&buffer)[kClockBufferSize])
{
	buffer[0] = '\0';
	const std::tm *local = std::localtime(&when);
	if (local == nullptr)
		return false;

	std::size_t length = 0;
	{
		const ClassicLocaleScope classic;
		length = std::strftime(buffer, kClockTextLimit, "%m/%d %X      ", local);
	}

	if (length == 0) {
		buffer[0] = '\0';
		return false;
	}
	return true;
}
