// Orbelin on a private Xvfb, watched through the X server: map, unmap and
// destroy events of the top-level windows, the windows' titles, and their
// pictures read again on every damage the XDamage extension reports. Keys
// are pressed with xdotool; the process is forked here and ended by its pid.
#include "orbelin_session.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include "board_process.h"
#include "temp_dir.h"
#include "x_server.h"

namespace scenarios {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T>
Reply<T> Own(T *reply)
{
	return Reply<T>(reply, &std::free);
}

xcb_atom_t Atom(xcb_connection_t *x, const char *name)
{
	auto reply = Own(xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
	return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

int MillisecondsUntil(Clock::time_point deadline)
{
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
	return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

struct OrbelinSession::Platform {
	board_testing::XvfbServer server;
	board_testing::TempDir work;
	xcb_connection_t *x = nullptr;
	xcb_window_t root = 0;
	xcb_atom_t netWmName = 0, utf8String = 0;
	uint8_t damageEvent = 0;
	std::map<WindowId, xcb_damage_damage_t> damages;
	pid_t pid = -1;
	int exitStatus = -1;

	bool Connect();
	std::string Title(xcb_window_t window);
	bool Mapped(xcb_window_t window);
	std::vector<xcb_window_t> TopLevel();
	xcb_generic_event_t *NextEvent(Clock::time_point deadline);
	xcb_damage_damage_t DamageOf(WindowId window);
	void Reap(int options);
	~Platform();
};

bool OrbelinSession::Platform::Connect()
{
	if (!server.Ready())
		return false;
	x = xcb_connect(server.Display().c_str(), nullptr);
	if (xcb_connection_has_error(x))
		return false;
	root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
	const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
	xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
	netWmName = Atom(x, "_NET_WM_NAME");
	utf8String = Atom(x, "UTF8_STRING");
	const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
	if (!damage || !damage->present)
		return false;
	damageEvent = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
	auto version = Own(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
	return version != nullptr;
}

OrbelinSession::Platform::~Platform()
{
	if (x)
		xcb_disconnect(x);
}

std::string OrbelinSession::Platform::Title(xcb_window_t window)
{
	for (const auto &[property, type] :
	     {std::pair{netWmName, utf8String}, std::pair{xcb_atom_t{XCB_ATOM_WM_NAME}, xcb_atom_t{XCB_ATOM_ANY}}}) {
		auto reply = Own(xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 1024), nullptr));
		if (reply && xcb_get_property_value_length(reply.get()) > 0)
			return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
			                   static_cast<size_t>(xcb_get_property_value_length(reply.get())));
	}
	return {};
}

bool OrbelinSession::Platform::Mapped(xcb_window_t window)
{
	auto reply = Own(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
	return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<xcb_window_t> OrbelinSession::Platform::TopLevel()
{
	auto tree = Own(xcb_query_tree_reply(x, xcb_query_tree(x, root), nullptr));
	if (!tree)
		return {};
	const xcb_window_t *children = xcb_query_tree_children(tree.get());
	return std::vector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
}

// The next event from the server, or null at the deadline or when the
// connection broke.
xcb_generic_event_t *OrbelinSession::Platform::NextEvent(Clock::time_point deadline)
{
	for (;;) {
		if (xcb_generic_event_t *event = xcb_poll_for_event(x))
			return event;
		if (xcb_connection_has_error(x))
			return nullptr;
		pollfd p{xcb_get_file_descriptor(x), POLLIN, 0};
		if (::poll(&p, 1, MillisecondsUntil(deadline)) <= 0)
			return nullptr;
	}
}

xcb_damage_damage_t OrbelinSession::Platform::DamageOf(WindowId window)
{
	auto found = damages.find(window);
	if (found != damages.end())
		return found->second;
	const xcb_damage_damage_t damage = xcb_generate_id(x);
	xcb_damage_create(x, damage, window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
	damages[window] = damage;
	return damage;
}

void OrbelinSession::Platform::Reap(int options)
{
	int status = 0;
	if (pid > 0 && ::waitpid(pid, &status, options) == pid) {
		exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
		pid = -1;
	}
}

OrbelinSession::OrbelinSession(const std::string &boardSet) : platform_(std::make_unique<Platform>())
{
	::setenv("VBOARD_DIR", boardSet.c_str(), 1);
	if (platform_->Connect())
		::setenv("DISPLAY", platform_->server.Display().c_str(), 1);
}

OrbelinSession::~OrbelinSession()
{
	Platform &p = *platform_;
	if (p.pid > 0) {
		::kill(p.pid, SIGTERM);
		if (WaitForExit(Clock::now() + std::chrono::seconds(10)) < 0) {
			::kill(p.pid, SIGKILL);
			p.Reap(0);
		}
	}
}

bool OrbelinSession::Ready() const { return platform_->x && platform_->damageEvent != 0 && platform_->server.Ready(); }

bool OrbelinSession::Start(const std::string &program, const std::string &directory, const std::vector<std::string> &environment)
{
	const std::string log = platform_->work.Path() + "/orbelin.log";
	const pid_t pid = ::fork();
	if (pid == 0) {
		const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
		::dup2(out, STDOUT_FILENO);
		::dup2(out, STDERR_FILENO);
		for (const std::string &assignment : environment)
			::putenv(const_cast<char *>(assignment.c_str()));
		if (::chdir(directory.c_str()) != 0)
			::_exit(126);
		::execl(program.c_str(), program.c_str(), static_cast<char *>(nullptr));
		::_exit(127);
	}
	platform_->pid = pid;
	platform_->exitStatus = -1;
	return pid > 0;
}

bool OrbelinSession::Running()
{
	platform_->Reap(WNOHANG);
	return platform_->pid > 0;
}

int OrbelinSession::WaitForExit(Clock::time_point deadline)
{
	Platform &p = *platform_;
	// A child's end comes as SIGCHLD, which this program does not catch:
	// asked again every few milliseconds until the deadline.
	for (p.Reap(WNOHANG); p.pid > 0 && Clock::now() < deadline; p.Reap(WNOHANG))
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	return p.pid > 0 ? -1 : p.exitStatus;
}

std::string OrbelinSession::Output() const
{
	std::ifstream in(platform_->work.Path() + "/orbelin.log");
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

WindowId OrbelinSession::WaitForWindow(const std::string &title, Clock::time_point deadline, WindowId other)
{
	Platform &p = *platform_;
	for (xcb_window_t window : p.TopLevel())
		if (window != other && p.Mapped(window) && p.Title(window) == title)
			return window;
	while (xcb_generic_event_t *event = p.NextEvent(deadline)) {
		WindowId found = 0;
		if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
			const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
			if (window != other && p.Title(window) == title)
				found = window;
		}
		std::free(event);
		if (found)
			return found;
	}
	return 0;
}

int OrbelinSession::MappedWindows(const std::string &title)
{
	int count = 0;
	for (xcb_window_t window : platform_->TopLevel())
		count += platform_->Mapped(window) && platform_->Title(window) == title;
	return count;
}

bool OrbelinSession::WaitUntilGone(WindowId window, Clock::time_point deadline)
{
	Platform &p = *platform_;
	if (!p.Mapped(window))
		return true;
	while (xcb_generic_event_t *event = p.NextEvent(deadline)) {
		const uint8_t type = event->response_type & 0x7f;
		const bool gone = (type == XCB_UNMAP_NOTIFY && reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window == window) ||
		                  (type == XCB_DESTROY_NOTIFY && reinterpret_cast<xcb_destroy_notify_event_t *>(event)->window == window);
		std::free(event);
		if (gone)
			return true;
	}
	return false;
}

void OrbelinSession::Press(WindowId window, const std::vector<std::string> &keys)
{
	board_testing::RunAndCapture({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
	std::vector<std::string> command{"/usr/bin/xdotool", "key", "--delay", "40"};
	command.insert(command.end(), keys.begin(), keys.end());
	board_testing::RunAndCapture(command);
}

Picture OrbelinSession::PictureOf(WindowId window)
{
	Platform &p = *platform_;
	auto geometry = Own(xcb_get_geometry_reply(p.x, xcb_get_geometry(p.x, window), nullptr));
	if (!geometry)
		return {};
	auto image = Own(xcb_get_image_reply(
	    p.x, xcb_get_image(p.x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u), nullptr));
	if (!image)
		return {};
	const uint8_t *data = xcb_get_image_data(image.get());
	return Picture(data, data + xcb_get_image_data_length(image.get()));
}

bool OrbelinSession::WaitForPicture(WindowId window, const std::function<bool(const Picture &)> &wanted,
                                    Clock::time_point deadline)
{
	Platform &p = *platform_;
	const xcb_damage_damage_t damage = p.DamageOf(window);
	for (;;) {
		// What was painted so far is taken as seen before the picture is
		// read: a paint after this reports itself anew.
		xcb_damage_subtract(p.x, damage, XCB_NONE, XCB_NONE);
		if (wanted(PictureOf(window)))
			return true;
		bool painted = false;
		while (!painted) {
			xcb_generic_event_t *event = p.NextEvent(deadline);
			if (!event)
				return false;
			painted =
			    event->response_type == p.damageEvent && reinterpret_cast<xcb_damage_notify_event_t *>(event)->drawable == window;
			std::free(event);
		}
	}
}

} // namespace scenarios
