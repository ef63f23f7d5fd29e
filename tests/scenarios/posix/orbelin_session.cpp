// Orbelin on a private Xvfb, watched through the X server: map, unmap and
// destroy events of the top-level windows, the windows' titles, and their
// pictures read again on every damage the XDamage extension reports. Keys
// are pressed and text typed with xdotool, keys bound with xmodmap.
#include "orbelin_session.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <poll.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include "board_process.h"
#include "x_server.h"

namespace scenarios {
namespace {

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;
// An xcb reply is malloc'd memory that the caller must free. A failed request gives a null reply,
// which passes through here unharmed: the pointer is then empty and its deleter is not run, so
// callers need only test it.
template <typename T>
Reply<T> Own(T *reply)
{
	return Reply<T>(reply, &std::free);
}

// With the second argument 0 the server creates an atom it does not know yet, so XCB_ATOM_NONE
// comes back only when the request itself failed.
xcb_atom_t Atom(xcb_connection_t *x, const char *name)
{
	auto reply = Own(xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
	return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The result goes to poll(), where a negative timeout would mean waiting for ever; a deadline
// already past therefore gives 0, which makes poll() look once and return.
int MillisecondsUntil(Clock::time_point deadline)
{
	const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
	return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

struct OrbelinSession::Platform {
	board_testing::XvfbServer server{"800x600x24"}; // room for the About box below a window moved down
	xcb_connection_t *x = nullptr;
	xcb_window_t root = 0;
	xcb_atom_t netWmName = 0, utf8String = 0;
	uint8_t damageEvent = 0;
	// One damage object per window, made by DamageOf on first use and kept until the connection
	// closes.
	std::map<WindowId, xcb_damage_damage_t> damages;

	bool Connect();
	std::string Title(xcb_window_t window);
	bool Mapped(xcb_window_t window);
	std::vector<xcb_window_t> TopLevel();
	xcb_generic_event_t *NextEvent(Clock::time_point deadline);
	xcb_damage_damage_t DamageOf(WindowId window);
	~Platform();
};

// xcb_connect returns a connection object even on failure, so a set `x` proves nothing by itself.
// Ready() therefore also asks for `damageEvent`, which stays 0 until the extension has been found.
bool OrbelinSession::Platform::Connect()
{
	if (!server.Ready())
		return false;
	x = xcb_connect(server.Display().c_str(), nullptr);
	if (xcb_connection_has_error(x))
		return false;
	root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
	// Selected once on the root, this mask brings the map, unmap, destroy and configure events of
	// its children. WaitForWindow, WaitUntilGone and WaitForGeometry depend on it.
	const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
	xcb_change_window_attributes(x, root, XCB_CW_EVENT_MASK, &mask);
	netWmName = Atom(x, "_NET_WM_NAME");
	utf8String = Atom(x, "UTF8_STRING");
	const xcb_query_extension_reply_t *damage = xcb_get_extension_data(x, &xcb_damage_id);
	if (!damage || !damage->present)
		return false;
	// The server hands out extension event numbers at run time, so the number to compare with is
	// worked out from its base.
	damageEvent = static_cast<uint8_t>(damage->first_event + XCB_DAMAGE_NOTIFY);
	// XDamage requires a client to negotiate the version before it makes other requests of the
	// extension.
	auto version = Own(xcb_damage_query_version_reply(x, xcb_damage_query_version(x, 1, 1), nullptr));
	return version != nullptr;
}

// The body runs before the members are destroyed, so the connection is closed while `server` still
// exists.
OrbelinSession::Platform::~Platform()
{
	if (x)
		xcb_disconnect(x);
}

// Asks for the UTF-8 title first and falls back to WM_NAME of whatever type when that is missing
// or empty. A window with neither, or one already destroyed, gives an empty string.
std::string OrbelinSession::Platform::Title(xcb_window_t window)
{
	for (const auto &[property, type] :
	     {std::pair{netWmName, utf8String}, std::pair{xcb_atom_t{XCB_ATOM_WM_NAME}, xcb_atom_t{XCB_ATOM_ANY}}}) {
		// The length counts 32-bit units, so 1024 reads up to 4096 bytes of title.
		auto reply = Own(xcb_get_property_reply(x, xcb_get_property(x, 0, window, property, type, 0, 1024), nullptr));
		if (reply && xcb_get_property_value_length(reply.get()) > 0)
			return std::string(static_cast<const char *>(xcb_get_property_value(reply.get())),
			                   static_cast<size_t>(xcb_get_property_value_length(reply.get())));
	}
	return {};
}

// A destroyed window gives no reply and so counts as not mapped, which WaitUntilGone relies on.
bool OrbelinSession::Platform::Mapped(xcb_window_t window)
{
	auto reply = Own(xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
	return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Holds the root's children whether mapped or not; callers filter them with Mapped().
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
		// The queue is asked before the socket is polled, because xcb may already have read events
		// while it waited for some reply; poll() alone would not wake for those. The caller owns
		// the event and must free it.
		if (xcb_generic_event_t *event = xcb_poll_for_event(x))
			return event;
		if (xcb_connection_has_error(x))
			return nullptr;
		pollfd p{xcb_get_file_descriptor(x), POLLIN, 0};
		if (::poll(&p, 1, MillisecondsUntil(deadline)) <= 0)
			return nullptr;
	}
}

// At level NON_EMPTY the server reports once, when the damaged region stops being empty, and then
// stays silent until the region is subtracted. WaitForPicture must therefore subtract before each
// wait.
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

// Both variables go into the test's own environment, so the session must exist before any program
// that is to inherit them is started.
OrbelinSession::OrbelinSession(const std::string &boardSet) : platform_(std::make_unique<Platform>())
{
	::setenv("VBOARD_DIR", boardSet.c_str(), 1);
	if (platform_->Connect())
		::setenv("DISPLAY", platform_->server.Display().c_str(), 1);
}

// Ends the program explicitly while the X server it draws on is still up.
OrbelinSession::~OrbelinSession() { program_.reset(); }

bool OrbelinSession::Ready() const { return platform_->x && platform_->damageEvent != 0 && platform_->server.Ready(); }

// For an Environment with `only` set, where the DISPLAY set by the constructor is not passed on.
std::string OrbelinSession::DisplayVariable() const { return "DISPLAY=" + platform_->server.Display(); }

// Decodes UTF-8 by hand and gives each character beyond ASCII a keycode of its own from 200 up,
// repeated characters included. X keycodes end at 255, so there is room for 56 of them.
void OrbelinSession::BindKeysFor(const std::string &text)
{
	int code = 200;
	std::vector<std::string> command{"/usr/bin/xmodmap"};
	for (size_t i = 0; i < text.size();) {
		const auto lead = static_cast<unsigned char>(text[i]);
		const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
		// The mask strips the length bits of the lead byte. For EF BE 83 the length is 3 and EF &
		// 0F gives F; the loop then makes 3FE and FF83, so the keysym is "UFF83".
		unsigned point = length == 1 ? lead : lead & (0x7F >> length);
		for (size_t k = 1; k < length && i + k < text.size(); ++k)
			point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
		i += length;
		char keysym[16];
		std::snprintf(keysym, sizeof keysym, "U%04X", point);
		if (point >= 0x80)
			command.insert(command.end(), {"-e", "keycode " + std::to_string(code++) + " = " + keysym});
	}
	// Pure ASCII text adds nothing to the command, and xmodmap is not run.
	if (command.size() > 1)
		board_testing::RunAndCapture(command);
}

bool OrbelinSession::Start(const std::string &program, const std::string &directory, const Environment &environment)
{
	// Without this the new program would be forked before the assignment ended the old one, and
	// both would run at once.
	program_.reset();
	program_ = std::make_unique<Program>(std::vector<std::string>{program}, directory, environment);
	// True says that the fork succeeded. A path that cannot be executed shows up later as exit
	// code 127.
	return program_->Started();
}

bool OrbelinSession::Running() { return program_ && program_->Running(); }

// -1 stands both for no program and for one still running at the deadline.
int OrbelinSession::WaitForExit(Clock::time_point deadline) { return program_ ? program_->WaitForExit(deadline) : -1; }

std::string OrbelinSession::Output() const { return program_ ? program_->Output() : std::string(); }

WindowId OrbelinSession::WaitForWindow(const std::string &title, Clock::time_point deadline, const std::vector<WindowId> &known)
{
	Platform &p = *platform_;
	const auto wanted = [&](xcb_window_t window) {
		return std::find(known.begin(), known.end(), window) == known.end() && (title.empty() || p.Title(window) == title);
	};
	// Windows already up are looked for first, since their map events may have been read and
	// dropped by an earlier wait. One mapped during this scan is not missed: its event waits in
	// the queue.
	for (xcb_window_t window : p.TopLevel())
		if (p.Mapped(window) && wanted(window))
			return window;
	while (xcb_generic_event_t *event = p.NextEvent(deadline)) {
		WindowId found = 0;
		// The top bit marks events sent by another client; masking it off lets those count too.
		if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
			const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t *>(event)->window;
			if (wanted(window))
				found = window;
		}
		std::free(event);
		if (found)
			return found;
	}
	return 0;
}

std::vector<WindowId> OrbelinSession::MappedWindows(const std::string &title)
{
	std::vector<WindowId> mapped;
	for (xcb_window_t window : platform_->TopLevel())
		if (platform_->Mapped(window) && (title.empty() || platform_->Title(window) == title))
			mapped.push_back(window);
	return mapped;
}

Rectangle OrbelinSession::Geometry(WindowId window)
{
	Platform &p = *platform_;
	auto geometry = Own(xcb_get_geometry_reply(p.x, xcb_get_geometry(p.x, window), nullptr));
	// The geometry reply places a window relative to its parent, so its origin is translated to
	// the root to get the place on the screen.
	auto place = Own(xcb_translate_coordinates_reply(p.x, xcb_translate_coordinates(p.x, window, p.root, 0, 0), nullptr));
	if (!geometry || !place)
		return {};
	return {place->dst_x, place->dst_y, geometry->width, geometry->height};
}

bool OrbelinSession::WaitForGeometry(WindowId window, const Rectangle &wanted, Clock::time_point deadline)
{
	Platform &p = *platform_;
	if (Geometry(window) == wanted)
		return true;
	while (xcb_generic_event_t *event = p.NextEvent(deadline)) {
		const bool configured = (event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY &&
		                        reinterpret_cast<xcb_configure_notify_event_t *>(event)->window == window;
		std::free(event);
		// The geometry is read afresh instead of taken from the event, which may be older than the
		// window's present state.
		if (configured && Geometry(window) == wanted)
			return true;
	}
	return false;
}

// As a user's tool moves it (xdotool, which waits until it has moved).
bool OrbelinSession::Move(WindowId window, int x, int y)
{
	int code = -1;
	board_testing::RunAndCapture(
	    {"/usr/bin/xdotool", "windowmove", "--sync", std::to_string(window), std::to_string(x), std::to_string(y)}, &code);
	return code == 0;
}

bool OrbelinSession::WaitUntilGone(WindowId window, Clock::time_point deadline)
{
	Platform &p = *platform_;
	// A window that is merely hidden counts as gone, as does one destroyed before the call.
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
	// The key command names no window, so its keys go to whichever has the focus; --sync waits
	// until that is this one.
	board_testing::RunAndCapture({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
	std::vector<std::string> command{"/usr/bin/xdotool", "key", "--delay", "40"};
	command.insert(command.end(), keys.begin(), keys.end());
	board_testing::RunAndCapture(command);
}

void OrbelinSession::Type(WindowId window, const std::string &text)
{
	board_testing::RunAndCapture({"/usr/bin/xdotool", "windowfocus", "--sync", std::to_string(window)});
	board_testing::RunAndCapture({"/usr/bin/xdotool", "type", "--delay", "40", text});
}

Picture OrbelinSession::PictureOf(WindowId window)
{
	Platform &p = *platform_;
	auto geometry = Own(xcb_get_geometry_reply(p.x, xcb_get_geometry(p.x, window), nullptr));
	if (!geometry)
		return {};
	// The server refuses the image of a window that is unmapped or reaches beyond the screen, and
	// the result is then an empty Picture.
	auto image = Own(xcb_get_image_reply(
	    p.x, xcb_get_image(p.x, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width, geometry->height, ~0u), nullptr));
	if (!image)
		return {};
	const uint8_t *data = xcb_get_image_data(image.get());
	return {geometry->width, geometry->height, std::vector<uint8_t>(data, data + xcb_get_image_data_length(image.get()))};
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
		// Waiting for the picture's replies also flushes the subtract request above. The predicate
		// must cope with an empty Picture.
		if (wanted(PictureOf(window)))
			return true;
		bool painted = false;
		// Other events read here are dropped, which is why the other waits look at the server's
		// present state before they wait.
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
