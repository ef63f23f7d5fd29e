// Request bytes as the board receives them from a host: cut into frames,
// decoded, and carried out by the board model (its module, its display
// controller), traced and shown the way vboard does; then the same bytes
// through the board's peer service, in pieces, as a holder sends them.
// Time is simulated, so the module's waits cost nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "board.h"
#include "fuzz_check.h"
#include "peer_service.h"
#include "link/wire.h"
#include "snapshot.h"

namespace {

class SimulatedClock final : public atf::BusClock {
public:
	hd44780::Instant Now() override { return now_; }
	void SleepUntil(hd44780::Instant when) override
	{
		if (when > now_)
			now_ = when;
	}

private:
	hd44780::Instant now_{};
};

class LinesOnly final : public vboard::SnapshotSource {
public:
	explicit LinesOnly(const vboard::Board &board) : board_(board) {}
	bool Cheap(wire::SnapshotKind kind) override { return kind == wire::SnapshotKind::Lines; }
	int32_t Render(wire::SnapshotKind, bool, std::vector<uint8_t> &data) override
	{
		const std::string text = vboard::LinesText(board_.Display());
		data.insert(data.end(), text.begin(), text.end());
		return 0;
	}

private:
	const vboard::Board &board_;
};

class Hangups final : public vboard::PeerTransport {
public:
	void HangUp(vboard::PeerId) override { ++count; }
	int count = 0;
};

// Every reply the service wrote for `peer` is a whole, well-formed frame.
void TakeReplies(vboard::PeerService &service, vboard::PeerId peer, vboard::ServiceTime now)
{
	wire::FrameReader reader;
	reader.Feed(service.Output(peer));
	while (auto payload = reader.Next()) {
		const auto reply = wire::DecodeReply(*payload);
		FUZZ_CHECK(reply && reply->result <= 0);
	}
	FUZZ_CHECK(!reader.Broken());
	service.Sent(peer, service.Output(peer).size(), now);
}

void ThroughTheService(std::span<const uint8_t> bytes)
{
	SimulatedClock clock;
	vboard::Board board(0, hd44780::Geometry{20, 2}, clock);
	std::FILE *null = std::fopen("/dev/null", "w");
	vboard::Console console(null, false, false);
	LinesOnly snapshots(board);
	Hangups transport;
	vboard::PeerService service(board, console, snapshots, transport);
	vboard::ServiceTime now{};
	const vboard::PeerId holder = service.Admit(now);
	service.Received(holder, wire::EncodeRequest({wire::Op::Open, 0, 0, 0, {}}));
	service.ServeTurn(now);
	TakeReplies(service, holder, now);
	FUZZ_CHECK(service.Held());
	constexpr std::size_t kPiece = 13;
	for (std::size_t at = 0; at < bytes.size() && service.InUse(holder); at += kPiece) {
		service.Received(holder, bytes.subspan(at, std::min(kPiece, bytes.size() - at)));
		for (int turn = 0; turn < 64 && service.ServeTurn(now); ++turn)
			TakeReplies(service, holder, now);
		TakeReplies(service, holder, now);
	}
	FUZZ_CHECK(transport.count <= 1);
	FUZZ_CHECK(service.Held() == service.InUse(holder));
	std::fclose(null);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
	ThroughTheService(std::span<const uint8_t>(data, size));

	SimulatedClock clock;
	vboard::Board board(0, hd44780::Geometry{20, 2}, clock);
	board.SetTraceSink([](const std::string &line) { FUZZ_CHECK(!line.empty()); });

	wire::FrameReader reader;
	reader.Feed(std::span<const uint8_t>(data, size));
	while (auto payload = reader.Next()) {
		const auto request = wire::DecodeRequest(*payload);
		if (!request)
			break; // the server drops such a connection
		FUZZ_CHECK(wire::EncodeRequest(*request).size() == wire::kLengthSize + payload->size());
		const wire::Reply reply = board.Handle(*request);
		FUZZ_CHECK(reply.result <= 0);
		FUZZ_CHECK(reply.data.size() <= 1);
		FUZZ_CHECK(wire::EncodeReply(reply).size() <= wire::kLengthSize + wire::kMaxPayload);
	}
	FUZZ_CHECK(!vboard::SnapshotJson(board, true).empty());
	FUZZ_CHECK(vboard::VisibleLines(board.Display()).size() == 2);
	return 0;
}
