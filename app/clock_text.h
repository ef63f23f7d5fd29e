// The clock line: "MM/DD HH:MM:SS" and six spaces, exactly 20 characters.
#pragma once

#include <cstddef>
#include <ctime>

// The buffer the clock line is built in, and the limit handed to the formatter
// (20 characters and the terminating zero).
inline constexpr std::size_t kClockBufferSize = 24;
inline constexpr std::size_t kClockTextLimit = 21;

// Formats `when` as local time into `buffer` with the C locale's time format,
// whatever locale the process runs in. Returns false, leaving `buffer` empty,
// when the time cannot be converted.
bool FormatClockText(std::time_t when, char (&buffer)[kClockBufferSize]);
