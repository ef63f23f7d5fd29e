// Request bytes as the board receives them from a host: cut into frames,
// decoded, and carried out by the board model (its module, its display
// controller), traced and shown the way vboard does. Time is simulated, so
// the module's waits cost nothing.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "board.h"
#include "fuzz_check.h"
#include "protocol/wire.h"
#include "snapshot.h"

namespace {

class SimulatedClock final : public vboard::BusClock {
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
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
