// A bare client on a board's socket, for fault tests: connects, sends the
// bytes given in hex, and reports what the board did with the connection.
//   raw_client SOCKET HEX
// Prints and exits with:
//   refused: <reason>   2  the connection could not be made
//   dropped             0  the board closed the connection without a reply
//   reply <hex>         0  the board answered, then closed or kept it
//   open                1  no reply and still open after two seconds
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

std::vector<unsigned char> FromHex(const std::string &hex)
{
	std::vector<unsigned char> bytes;
	for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
		bytes.push_back(static_cast<unsigned char>(std::stoul(hex.substr(i, 2), nullptr, 16)));
	return bytes;
}

int Connect(const char *path)
{
	sockaddr_un address{};
	address.sun_family = AF_UNIX;
	std::snprintf(address.sun_path, sizeof address.sun_path, "%s", path);
	const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
	if (fd < 0 || ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
		std::printf("refused: %s\n", std::strerror(errno));
		return -1;
	}
	return fd;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc != 3) {
		std::fprintf(stderr, "usage: raw_client SOCKET HEX\n");
		return 64;
	}
	const int fd = Connect(argv[1]);
	if (fd < 0)
		return 2;
	const std::vector<unsigned char> bytes = FromHex(argv[2]);
	if (!bytes.empty() && ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) < 0) {
		std::printf("dropped\n");
		return 0;
	}
	std::string reply;
	for (;;) {
		pollfd p{fd, POLLIN, 0};
		if (::poll(&p, 1, 2000) <= 0)
			break;
		unsigned char buffer[4096];
		const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
		if (n <= 0) {
			std::printf("%s\n", reply.empty() ? "dropped" : ("reply " + reply).c_str());
			return 0;
		}
		for (ssize_t i = 0; i < n; ++i) {
			char hex[3];
			std::snprintf(hex, sizeof hex, "%02x", buffer[i]);
			reply += hex;
		}
	}
	if (!reply.empty()) {
		std::printf("reply %s\n", reply.c_str());
		return 0;
	}
	std::printf("open\n");
	return 1;
}
