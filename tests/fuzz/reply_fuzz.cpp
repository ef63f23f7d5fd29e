// Reply bytes as the board library receives them from its socket: cut into
// frames and decoded without a crash; every decoded reply is written out
// again as the same frame.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_check.h"
#include "link/wire.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size)
{
	wire::FrameReader reader;
	reader.Feed(std::span<const uint8_t>(data, size));
	while (auto payload = reader.Next()) {
		FUZZ_CHECK(payload->size() <= wire::kMaxPayload);
		const auto reply = wire::DecodeReply(*payload);
		FUZZ_CHECK(reply.has_value() == (payload->size() >= wire::kReplyHeaderSize));
		if (!reply)
			continue;
		const std::vector<uint8_t> frame = wire::EncodeReply(*reply);
		FUZZ_CHECK(frame.size() == wire::kLengthSize + payload->size());
		FUZZ_CHECK(std::equal(payload->begin(), payload->end(), frame.begin() + wire::kLengthSize));
	}
	return 0;
}
