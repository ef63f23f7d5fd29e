#include "four_bit_startup.h"

namespace framing {
namespace {

using std::chrono::microseconds;

// The data sheet's waits: > 4.1 ms after the first, > 100 us after the
// second; the third and the switch take an instruction's time.
constexpr StartupNibble kStartup[] = {
    {0x3, microseconds(4100)},
    {0x3, microseconds(100)},
    {0x3, microseconds(37)},
    {0x2, microseconds(37)},
};

} // namespace

std::span<const StartupNibble> FourBitStartup() { return kStartup; }

} // namespace framing
