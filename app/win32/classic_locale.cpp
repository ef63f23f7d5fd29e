#include "classic_locale.h"

// The C runtime starts every program in the C locale and nothing in the
// program changes it: there is nothing to switch.
ClassicLocaleScope::ClassicLocaleScope() = default;
ClassicLocaleScope::~ClassicLocaleScope() = default;
