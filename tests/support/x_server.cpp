#include "x_server.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace board_testing {
namespace {

// Reads the display number Xvfb writes to its -displayfd pipe.
std::string ReadDisplayNumber(int fd)
{
	std::string number;
	for (;;) {
		pollfd p{fd, POLLIN, 0};
		char c = 0;
		if (::poll(&p, 1, 10000) <= 0 || ::read(fd, &c, 1) != 1)
			return {};
		if (c == '\n')
			return number;
		number += c;
	}
}

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
	const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
	xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
	const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
	std::free(reply);
	return atom;
}

} // namespace

XvfbServer::XvfbServer(const std::string &screen)
{
	int pipeFds[2];
	if (::pipe(pipeFds) != 0)
		return;
	pid_ = ::fork();
	if (pid_ == 0) {
		::close(pipeFds[0]);
		const int devNull = ::open("/dev/null", O_WRONLY);
		::dup2(devNull, STDERR_FILENO);
		const std::string fd = std::to_string(pipeFds[1]);
		// -noreset: by default the server resets whenever its last client
		// leaves, and a client connecting in that moment loses its connection
		// (a screenshot taken before the window under test has connected).
		::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp", "-noreset",
		         static_cast<char *>(nullptr));
		::_exit(127);
	}
	::close(pipeFds[1]);
	const std::string number = ReadDisplayNumber(pipeFds[0]);
	::close(pipeFds[0]);
	if (!number.empty())
		display_ = ":" + number;
}

XvfbServer::~XvfbServer() { Stop(); }

void XvfbServer::Stop()
{
	if (pid_ <= 0)
		return;
	const pid_t pid = pid_;
	pid_ = -1;
	::kill(pid, SIGTERM);
	for (int waited = 0; waited < 500; ++waited) {
		if (::waitpid(pid, nullptr, WNOHANG) == pid)
			return;
		::usleep(10000);
	}
	::kill(pid, SIGKILL); // a server that hangs must not hang the test
	::waitpid(pid, nullptr, 0);
}

bool RequestWindowClose(const std::string &display, uint32_t window)
{
	xcb_connection_t *connection = xcb_connect(display.c_str(), nullptr);
	if (xcb_connection_has_error(connection)) {
		xcb_disconnect(connection);
		return false;
	}
	xcb_client_message_event_t event{};
	event.response_type = XCB_CLIENT_MESSAGE;
	event.format = 32;
	event.window = window;
	event.type = Atom(connection, "WM_PROTOCOLS");
	event.data.data32[0] = Atom(connection, "WM_DELETE_WINDOW");
	event.data.data32[1] = XCB_CURRENT_TIME;
	const bool sent = event.type != XCB_ATOM_NONE && event.data.data32[0] != XCB_ATOM_NONE;
	if (sent) {
		xcb_send_event(connection, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event));
		// A round trip before leaving: the server drops what it has not yet
		// read from a client that has hung up, and the request would be lost.
		std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
	}
	xcb_disconnect(connection);
	return sent;
}

} // namespace board_testing
