#include "classic_locale.h"

#include <clocale>
#include <locale.h>

// The toolkit sets the process locale from the environment: the thread
// switches to a C locale of its own for the scope.
namespace {

locale_t ClassicLocale()
{
	static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
	return classic;
}

} // namespace

ClassicLocaleScope::ClassicLocaleScope() : m_previous(uselocale(ClassicLocale())) {}

ClassicLocaleScope::~ClassicLocaleScope() { uselocale(static_cast<locale_t>(m_previous)); }
