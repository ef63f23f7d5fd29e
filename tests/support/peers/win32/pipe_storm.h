// Other programs of the board's user storming its pipe, for tests and
// benchmarks: threads connecting and dropping in a loop, a peer
// reconnecting, an impostor serving instances of its own under the
// board's pipe name, and crowds of connections that send nothing or half
// a request.
#pragma once

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace board_testing {

// One storming thread's work on pipe `name`, until `stop`.
using StormPeer = void (*)(const std::wstring &name, const std::atomic<bool> &stop);

// Connects and drops again at once, as fast as it can.
void ConnectAndDrop(const std::wstring &name, const std::atomic<bool> &stop);
// Keeps 16 silent connections, dropping the oldest and connecting again.
void Reconnect(const std::wstring &name, const std::atomic<bool> &stop);
// Serves 8 instances of its own under the name, dropping every client at once.
void Impostor(const std::wstring &name, const std::atomic<bool> &stop);
// Keeps kCrowdPerThread connections that send nothing, each made again
// as soon as the board has closed it.
void SilentCrowd(const std::wstring &name, const std::atomic<bool> &stop);
// The same with connections that send the first bytes of a request and
// then nothing more.
void HalfSentCrowd(const std::wstring &name, const std::atomic<bool> &stop);
// Connects, sends a whole open request and drops the connection at once,
// as fast as it can.
void SendAndDrop(const std::wstring &name, const std::atomic<bool> &stop);
inline constexpr int kCrowdPerThread = 125;

// Threads running `peer` on the pipe (UTF-8 name), from a moment after
// construction until the object goes.
class StormThreads {
public:
	StormThreads(StormPeer peer, int threads, const std::string &pipeName);
	~StormThreads();
	StormThreads(const StormThreads &) = delete;
	StormThreads &operator=(const StormThreads &) = delete;

private:
	std::wstring name_;
	std::atomic<bool> stop_{false};
	std::vector<std::thread> threads_;
};

} // namespace board_testing
