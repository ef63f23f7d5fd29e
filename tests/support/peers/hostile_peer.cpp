// hostile_peer: a local program of the board's own user that misbehaves on
// the board's socket, speaking the wire format by hand.
//   hostile_peer burst   SOCKET SECONDS [COUNT] [png|json|lines]
//       COUNT (default 819) snapshot requests in one write, all replies
//       read, again and again
//   hostile_peer deaf    SOCKET SECONDS [PEERS]
//       PEERS (default 5) connections pipelining picture requests and never
//       reading a reply; a connection the board closes is made again
//   hostile_peer crowd   SOCKET SECONDS [PEERS]
//       PEERS (default 40) connections that say nothing, half of them after
//       half a frame; a connection the board closes is made again
//   hostile_peer churn   SOCKET SECONDS [THREADS]
//       THREADS (default 1) threads connecting and closing again at once,
//       as fast as they can
//   hostile_peer reconnect SOCKET SECONDS [PEERS]
//       keeps PEERS (default 64) silent connections, closing the oldest and
//       connecting again as fast as it can: more than the board's table
//       keeps it full of newcomers
//   hostile_peer malformed SOCKET SECONDS [PEERS]
//       PEERS (default 64) connections made first, then one bad request
//       on each (an unknown operation, or a length prefix announcing too
//       much), then closed; again and again
//   hostile_peer opens   SOCKET SECONDS [THREADS]
//       THREADS (default 1) threads connecting, sending an open of board 0
//       and closing at once, as fast as they can
//   hostile_peer backlog SOCKET SECONDS
//       connections nobody accepts until the listen queue is full, printing
//       "filled N" once it is; held for SECONDS
// Ends after SECONDS and prints one line of what it did.
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <sys/resource.h>
#include <string>
#include <atomic>
#include <deque>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::size_t kReplyPrefix = 4;

std::vector<uint8_t> SnapshotRequest(uint32_t kind)
{
	// length 24; op 8 (snapshot), protocol 2, 0, 0; a = kind; b = c = 0; sent at 0
	std::vector<uint8_t> frame = {24, 0, 0, 0, 8, 2, 0, 0};
	for (int shift = 0; shift < 32; shift += 8)
		frame.push_back(static_cast<uint8_t>(kind >> shift));
	frame.resize(28, 0);
	return frame;
}

std::vector<uint8_t> OpenRequest()
{
	// length 24; op 1 (open), protocol 2, 0, 0; a = board 0; b = c = 0; sent at 0
	std::vector<uint8_t> frame = {24, 0, 0, 0, 1, 2, 0, 0};
	frame.resize(28, 0);
	return frame;
}

uint32_t KindNamed(const std::string &name) { return name == "lines" ? 0 : name == "json" ? 1 : 2; }

// A non-blocking connection to `path`; -1 (errno set) when refused.
int Connect(const std::string &path)
{
	sockaddr_un address{};
	address.sun_family = AF_UNIX;
	std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path.c_str());
	const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
	if (fd < 0)
		return -1;
	if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
		const int why = errno;
		::close(fd);
		errno = why;
		return -1;
	}
	return fd;
}

// Whole replies in `bytes` from `from` on; the offset after the last one.
std::size_t CountReplies(const std::vector<uint8_t> &bytes, std::size_t from, long &replies)
{
	while (bytes.size() - from >= kReplyPrefix) {
		const std::size_t length =
		    bytes[from] | bytes[from + 1] << 8 | bytes[from + 2] << 16 | static_cast<std::size_t>(bytes[from + 3]) << 24;
		if (bytes.size() - from - kReplyPrefix < length)
			break;
		from += kReplyPrefix + length;
		++replies;
	}
	return from;
}

// One burst on a fresh connection: sends `count` requests in one write and
// reads until every reply is in or the board hangs up.
bool Burst(const std::string &path, const std::vector<uint8_t> &requests, long count, Clock::time_point end, long &replies)
{
	const int fd = Connect(path);
	if (fd < 0)
		return false;
	std::size_t sent = 0, parsed = 0;
	long got = 0;
	std::vector<uint8_t> received;
	bool open = true;
	while (open && got < count && Clock::now() < end) {
		pollfd p{fd, static_cast<short>(POLLIN | (sent < requests.size() ? POLLOUT : 0)), 0};
		if (::poll(&p, 1, 100) <= 0)
			continue;
		if (p.revents & POLLOUT) {
			const ssize_t n = ::send(fd, requests.data() + sent, requests.size() - sent, MSG_NOSIGNAL);
			if (n > 0)
				sent += static_cast<std::size_t>(n);
			else if (errno != EAGAIN)
				open = false;
		}
		if (p.revents & (POLLIN | POLLHUP | POLLERR)) {
			uint8_t buffer[65536];
			const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
			if (n <= 0) {
				open = n < 0 && errno == EAGAIN;
				continue;
			}
			received.insert(received.end(), buffer, buffer + n);
			parsed = CountReplies(received, parsed, got);
			if (parsed > (1u << 20)) {
				received.erase(received.begin(), received.begin() + static_cast<std::ptrdiff_t>(parsed));
				parsed = 0;
			}
		}
	}
	::close(fd);
	replies += got;
	return got == count;
}

int RunBurst(const std::string &path, Clock::time_point end, long count, uint32_t kind)
{
	std::vector<uint8_t> requests;
	const std::vector<uint8_t> one = SnapshotRequest(kind);
	for (long i = 0; i < count; ++i)
		requests.insert(requests.end(), one.begin(), one.end());
	long bursts = 0, complete = 0, replies = 0;
	while (Clock::now() < end) {
		++bursts;
		if (Burst(path, requests, count, end, replies))
			++complete;
	}
	std::printf("burst: %ld bursts of %ld, %ld complete, %ld replies\n", bursts, count, complete, replies);
	return 0;
}

int RunDeaf(const std::string &path, Clock::time_point end, int peers)
{
	const std::vector<uint8_t> request = SnapshotRequest(2);
	std::vector<int> fds(static_cast<std::size_t>(peers), -1);
	long connections = 0, requests = 0;
	while (Clock::now() < end) {
		for (int &fd : fds) {
			if (fd < 0 && (fd = Connect(path)) >= 0)
				++connections;
			for (; fd >= 0; ++requests) {
				const ssize_t n = ::send(fd, request.data(), request.size(), MSG_NOSIGNAL);
				if (n == static_cast<ssize_t>(request.size()))
					continue;
				if (n < 0 && errno != EAGAIN) { // the board hung up
					::close(fd);
					fd = -1;
				}
				break; // its buffer is full (or a partial frame sent: more next round)
			}
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(1));
	}
	std::printf("deaf: %d peers, %ld connections, %ld requests sent, no reply read\n", peers, connections, requests);
	return 0;
}

// As many descriptors as this process may have: a crowd or the board's
// queue is as large as the system allows.
void RaiseDescriptorLimit()
{
	rlimit limit{};
	if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
		limit.rlim_cur = limit.rlim_max;
		::setrlimit(RLIMIT_NOFILE, &limit);
	}
}

int RunCrowd(const std::string &path, Clock::time_point end, int peers)
{
	RaiseDescriptorLimit();
	std::vector<uint8_t> half = SnapshotRequest(0);
	half.resize(7);
	std::vector<int> fds(static_cast<std::size_t>(peers), -1);
	long connections = 0, closedByBoard = 0;
	while (Clock::now() < end) {
		for (std::size_t i = 0; i < fds.size(); ++i) {
			int &fd = fds[i];
			if (fd >= 0) {
				uint8_t byte;
				const ssize_t n = ::recv(fd, &byte, 1, MSG_DONTWAIT);
				if (n == 0 || (n < 0 && errno != EAGAIN)) {
					::close(fd);
					fd = -1;
					++closedByBoard;
				}
			}
			if (fd < 0 && (fd = Connect(path)) >= 0) {
				++connections;
				if (i % 2 == 1)
					(void)::send(fd, half.data(), half.size(), MSG_NOSIGNAL);
			}
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	std::printf("crowd: %d peers, %ld connections, %ld closed by the board\n", peers, connections, closedByBoard);
	return 0;
}

int RunChurn(const std::string &path, Clock::time_point end, int threads)
{
	std::atomic<long> connections{0}, refused{0};
	std::vector<std::thread> workers;
	for (int t = 0; t < threads; ++t)
		workers.emplace_back([&] {
			while (Clock::now() < end) {
				const int fd = Connect(path);
				if (fd < 0) {
					++refused;
					continue;
				}
				++connections;
				::close(fd);
			}
		});
	for (std::thread &worker : workers)
		worker.join();
	std::printf("churn: %d threads, %ld connections, %ld refused\n", threads, connections.load(), refused.load());
	return 0;
}

int RunMalformed(const std::string &path, Clock::time_point end, int peers)
{
	std::vector<uint8_t> unknownOp = SnapshotRequest(0);
	unknownOp[4] = 0xEE;
	const std::vector<uint8_t> oversized = {0xFF, 0xFF, 0xFF, 0x7F, 8, 2, 0, 0};
	long rounds = 0, sent = 0;
	while (Clock::now() < end) {
		std::vector<int> fds;
		for (int i = 0; i < peers; ++i)
			if (const int fd = Connect(path); fd >= 0)
				fds.push_back(fd);
		for (std::size_t i = 0; i < fds.size(); ++i) {
			const std::vector<uint8_t> &bad = i % 4 == 3 ? oversized : unknownOp;
			if (::send(fds[i], bad.data(), bad.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bad.size()))
				++sent;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
		for (const int fd : fds)
			::close(fd);
		++rounds;
	}
	std::printf("malformed: %ld rounds of %d peers, %ld bad requests sent\n", rounds, peers, sent);
	return 0;
}

int RunOpens(const std::string &path, Clock::time_point end, int threads)
{
	const std::vector<uint8_t> open = OpenRequest();
	std::atomic<long> connections{0}, refused{0};
	std::vector<std::thread> workers;
	for (int t = 0; t < threads; ++t)
		workers.emplace_back([&] {
			while (Clock::now() < end) {
				const int fd = Connect(path);
				if (fd < 0) {
					++refused;
					continue;
				}
				++connections;
				(void)::send(fd, open.data(), open.size(), MSG_NOSIGNAL);
				::close(fd);
			}
		});
	for (std::thread &worker : workers)
		worker.join();
	std::printf("opens: %d threads, %ld connections, %ld refused\n", threads, connections.load(), refused.load());
	return 0;
}

int RunReconnect(const std::string &path, Clock::time_point end, std::size_t peers)
{
	std::deque<int> fds;
	long connections = 0;
	while (Clock::now() < end) {
		if (fds.size() >= peers) {
			::close(fds.front());
			fds.pop_front();
		}
		const int fd = Connect(path);
		if (fd >= 0) {
			fds.push_back(fd);
			++connections;
		}
	}
	for (const int fd : fds)
		::close(fd);
	std::printf("reconnect: %zu peers, %ld connections\n", peers, connections);
	return 0;
}

int RunBacklog(const std::string &path, Clock::time_point end)
{
	RaiseDescriptorLimit();
	std::vector<int> fds;
	for (int fd; fds.size() < 1000000 && (fd = Connect(path)) >= 0;)
		fds.push_back(fd);
	const int why = errno;
	std::printf("filled %zu (%s)\n", fds.size(), std::strerror(why));
	std::fflush(stdout);
	std::this_thread::sleep_until(end);
	for (const int fd : fds)
		::close(fd);
	return 0;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc < 4) {
		std::fprintf(stderr,
		             "usage: hostile_peer burst|deaf|crowd|churn|reconnect|malformed|opens|backlog SOCKET SECONDS [ARGS]\n");
		return 64;
	}
	const std::string mode = argv[1], path = argv[2];
	const auto end = Clock::now() + std::chrono::milliseconds(static_cast<long>(std::atof(argv[3]) * 1000));
	const char *extra = argc > 4 ? argv[4] : nullptr;
	if (mode == "burst")
		return RunBurst(path, end, extra ? std::atol(extra) : 819, KindNamed(argc > 5 ? argv[5] : "png"));
	if (mode == "deaf")
		return RunDeaf(path, end, extra ? std::atoi(extra) : 5);
	if (mode == "crowd")
		return RunCrowd(path, end, extra ? std::atoi(extra) : 40);
	if (mode == "churn")
		return RunChurn(path, end, extra ? std::atoi(extra) : 1);
	if (mode == "reconnect")
		return RunReconnect(path, end, extra ? static_cast<std::size_t>(std::atol(extra)) : 64);
	if (mode == "malformed")
		return RunMalformed(path, end, extra ? std::atoi(extra) : 64);
	if (mode == "opens")
		return RunOpens(path, end, extra ? std::atoi(extra) : 1);
	if (mode == "backlog")
		return RunBacklog(path, end);
	std::fprintf(stderr, "hostile_peer: unknown mode %s\n", mode.c_str());
	return 64;
}
