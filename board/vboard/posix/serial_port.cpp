#include "serial_port.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <unistd.h>

#include "device_link.h"
#include "link/precise_wait.h"

namespace vboard {
namespace {

// How often a terminal that nobody has open is looked at for a peer: the
// master reports no event when one opens it.
constexpr int kOpenCheckMs = 50;

// The path as LCDd.conf needs it: absolute.
std::string Absolute(const std::string &path)
{
	char cwd[PATH_MAX];
	if (path.empty() || path[0] == '/' || !::getcwd(cwd, sizeof cwd))
		return path;
	return std::string(cwd) + "/" + path;
}

} // namespace

std::unique_ptr<SerialPort> SerialPort::Open(Board &board, const std::string &path, const framing::Framing &framing,
                                             std::string &error)
{
	board_os::PseudoTerminal terminal = board_os::PseudoTerminal::Make(error);
	const std::string link = Absolute(path);
	if (!terminal.Valid() || !board_os::MakeDeviceLink(link, terminal.SlaveName(), error))
		return nullptr;
	return std::unique_ptr<SerialPort>(new SerialPort(board, std::move(terminal), link, framing));
}

SerialPort::SerialPort(Board &board, board_os::PseudoTerminal terminal, std::string path, const framing::Framing &framing)
    : board_(board), terminal_(std::move(terminal)), path_(std::move(path)), adapter_(board, framing)
{
}

void SerialPort::RemoveLink()
{
	if (linked_)
		board_os::RemoveDeviceLinkIfOwn(path_, terminal_.SlaveName());
	linked_ = false;
}

void SerialPort::Attach(board_os::EventPoll &poll, uint64_t tag)
{
	poll_ = &poll;
	tag_ = tag;
}

// A peer begins with its first byte, or as it opens the terminal; it ends
// when it has closed and everything it wrote is read, so a half-sent escape
// is never carried over to the next one.
void SerialPort::Serve(bool held)
{
	const bool open = terminal_.PeerOpen();
	if (open && !peer_) {
		adapter_.NewPeer();
		peer_ = true;
	}
	const hd44780::Instant now = board_.Time();
	const std::size_t read = now < readAfter_ ? 0 : ReadSome(held, held ? kHeldReadLimit : SIZE_MAX);
	if (read > 0)
		readAfter_ = now + kReadTick;
	if (!open && now >= readAfter_ && read == 0 && !terminal_.Readable())
		peer_ = false;
	adapter_.Drain(board_.Time());
	Watch(open);
}

// Up to `budget` bytes, and no more than the queue has room for unless refused.
std::size_t SerialPort::ReadSome(bool held, std::size_t budget)
{
	std::size_t read = 0;
	while (read < budget) {
		const std::size_t room = std::min({sizeof buffer_, budget - read, held ? SIZE_MAX : adapter_.Room()});
		const long n = room == 0 ? 0 : terminal_.Read(buffer_, room);
		if (n <= 0)
			break;
		if (!peer_) {
			adapter_.NewPeer();
			peer_ = true;
		}
		adapter_.Take({buffer_, static_cast<std::size_t>(n)}, held, board_.Time());
		read += static_cast<std::size_t>(n);
	}
	return read;
}

// Input is watched while a peer has the terminal open, the queue has room
// and the read tick has come; otherwise the terminal is watched for the
// hang-up only, which the master reports whatever it is watched for. A
// terminal nobody has open is not watched at all (it would report the
// hang-up without end).
void SerialPort::Watch(bool open)
{
	if (!poll_)
		return;
	const bool wantsInput = adapter_.Room() > 0 && board_.Time() >= readAfter_;
	const Watched wanted = !open ? Watched::No : wantsInput ? Watched::Input : Watched::HangUp;
	if (wanted == watched_)
		return;
	if (wanted == Watched::No)
		poll_->Forget(terminal_.Master());
	else if (watched_ == Watched::No)
		poll_->Watch(terminal_.Master(), tag_, wanted == Watched::Input, false);
	else
		poll_->Change(terminal_.Master(), tag_, wanted == Watched::Input, false);
	watched_ = wanted;
}

void SerialPort::Settle(bool held)
{
	if (held || terminal_.PeerOpen())
		return;
	const auto limit = std::chrono::steady_clock::now() + kSettleLimit;
	while (Driving() && std::chrono::steady_clock::now() < limit) {
		Serve(false);
		if (!Driving())
			break;
		// The next byte the controller can take, or the next read tick.
		const hd44780::Instant wake = std::min(adapter_.NextDue().value_or(readAfter_), readAfter_);
		const auto left = std::max(wake - board_.Time(), hd44780::Duration(std::chrono::microseconds(50)));
		board_os::WaitUntil(std::min(limit, std::chrono::steady_clock::now() +
		                                        std::chrono::duration_cast<std::chrono::steady_clock::duration>(left)));
	}
}

int SerialPort::TimeoutMs() const
{
	std::optional<hd44780::Instant> next = adapter_.NextDue();
	if (watched_ == Watched::HangUp && adapter_.Room() > 0)
		next = std::min(next.value_or(readAfter_), readAfter_); // the next read tick
	if (next) {
		const auto left = std::chrono::ceil<std::chrono::milliseconds>(*next - board_.Time()).count();
		return static_cast<int>(std::clamp<long long>(left, 0, kOpenCheckMs));
	}
	return watched_ == Watched::No ? kOpenCheckMs : -1;
}

SerialStatus SerialPort::Status() const
{
	return {path_,
	        terminal_.SlaveName(),
	        std::string(adapter_.Framing().name),
	        terminal_.PeerOpen(),
	        adapter_.BytesTaken(),
	        adapter_.BytesRefused(),
	        adapter_.Queued()};
}

} // namespace vboard
