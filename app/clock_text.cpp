#include "clock_text.h"

#include <clocale>
#include <locale.h>

namespace {

// "%X" is the locale's time format; in the C locale it is HH:MM:SS on the
// 24-hour clock. The toolkit sets the process locale from the environment,
// so the formatting runs under a C locale of its own.
locale_t ClassicLocale()
{
	static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
	return classic;
}

} // namespace

bool FormatClockText(std::time_t when, char (&buffer)[kClockBufferSize])
{
	buffer[0] = '\0';
	const std::tm *local = std::localtime(&when);
	if (local == nullptr)
		return false;

	const locale_t previous = uselocale(ClassicLocale());
	const std::size_t length = std::strftime(buffer, kClockTextLimit, "%m/%d %X      ", local);
	uselocale(previous);

	if (length == 0) {
		buffer[0] = '\0';
		return false;
	}
	return true;
}
