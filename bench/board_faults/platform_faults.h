// What the faults benchmark does the platform's own way.
#pragma once

#include <optional>
#include <string>

namespace faults_bench {

// The share of the transfer timeout within which a killed board must be
// noticed: at once on Unix, where the socket closes with the process; on
// Windows the pipe may break only once the host waits for its reply.
extern const double kKilledBoardNoticedWithin;

// The share of the transfer timeout within which 80 hosts opening a
// stopped board at once have all given up.
extern const double kManyOpensEndWithin;

// Lets a write to a closed connection fail instead of ending the program.
void IgnoreBrokenPipes();

// Seconds BRT_Open(0) takes when only an impostor serves the board's address
// `address` (the board itself gone); nothing where no impostor can serve it.
std::optional<double> OpenWithOnlyAnImpostor(const std::string &address);

} // namespace faults_bench
