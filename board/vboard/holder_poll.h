// The board's polling for its holder. After a holder's command that leaves
// the controller busy for a short while, the host's next command comes the
// moment the controller is done, and waking from sleep takes, on some
// machines, as long as a short instruction does: so the server looks for
// I/O without sleeping (giving up the CPU between looks) until shortly
// after that moment, and otherwise sleeps until something comes or the
// service has something to do. The service asks ExpectHolder() after each
// command of the holder; a server waits between its turns only through
// WaitForTurn().
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

#include "hd44780/controller.h"
#include "peer_service.h"

namespace vboard {

struct HolderPoll {
	std::optional<ServiceClock::duration> pollFor; // look without sleeping this long from now; nothing: sleep
	uint32_t awakeUs = 0;                          // how long after the reply's due instant the board stays awake
};

// What a holder's command leaves to expect, from how long the controller is
// still busy (`busyFor`, negative when it was done that long ago) and how
// far off the reply's due instant is (`dueIn`, zero when it has none or it
// is past): polling after a command that leaves the controller busy for at
// most `ahead` (or was done less than `after` ago), until `after` after it
// is done or after the reply, whichever is later.
HolderPoll ExpectHolder(hd44780::Duration busyFor, hd44780::Duration dueIn, std::chrono::microseconds ahead,
                        std::chrono::microseconds after);

// The transport's wait for any of its events: at most `timeoutMs` (-1:
// without limit); true when one came.
using TransportWait = std::function<bool(int timeoutMs)>;
// The transport's own limit on a wait in milliseconds (-1: none), asked
// before each wait.
using TransportTimeout = std::function<int()>;

// Waits through `wait` for the I/O of the next turn: not at all when the
// service has `more` to serve; while the service polls for its holder, in
// looks that give up the CPU between them until something comes or the poll
// ends; else at most until the service's next deadline or the transport's
// own limit, whichever is sooner.
void WaitForTurn(const PeerService &service, bool more, const TransportWait &wait,
                 const TransportTimeout &ownTimeoutMs = nullptr);

} // namespace vboard
