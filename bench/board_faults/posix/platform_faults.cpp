// Unix: a socket path is served by one listener only, so no impostor row.
#include <csignal>

#include "platform_faults.h"

namespace faults_bench {

const double kKilledBoardNoticedWithin = 0.5;
const double kManyOpensEndWithin = 3.0;

void IgnoreBrokenPipes() { std::signal(SIGPIPE, SIG_IGN); }

std::optional<double> OpenWithOnlyAnImpostor(const std::string &) { return std::nullopt; }

} // namespace faults_bench
