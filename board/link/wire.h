// The wire format between libBrantor and vboard: one request frame and one
// reply frame per board operation, as one USB transfer each would be.
//
// Every frame is a u32 little-endian payload length followed by the payload.
//   request payload: u8 op, u8 protocol version, u16 0, u32 a, u32 b, u32 c,
//                    u64 sent at, data
//   reply payload:   i32 result, u32 awake, u64 due at, data
// What a, b, c and data mean depends on the op (see Op).
//
// "Sent at" and "due at" are instants of the machine's monotonic clock, in
// nanoseconds (the steady clock, which host and board share), or 0 for none.
// A host stamps each request with the instant it sent it; the board runs a
// command from that instant on the controller's time and replies at once,
// saying when the command's last effect is due. The host's call returns
// then, not before: the host does the waiting, so that the time it takes to
// wake either side overlaps the controller's own busy time. "Awake" is how
// many microseconds after that instant (or after the reply, when that is
// later) the board goes on looking for the host's next request without
// sleeping; a host that sends it by then can expect the reply at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wire {

inline constexpr uint8_t kProtocolVersion = 2;
inline constexpr std::size_t kLengthSize = 4;
inline constexpr std::size_t kRequestHeaderSize = 24;
inline constexpr std::size_t kReplyHeaderSize = 16;
// The largest module file a Download request carries (what a board takes).
inline constexpr std::size_t kMaxModuleFileSize = 64 * 1024;
// Large enough for a whole module file and its header.
inline constexpr std::size_t kMaxPayload = kMaxModuleFileSize + 64;

// The frames' timing fields (above): instants of the steady clock in
// nanoseconds, 0 for none, and the board's awake time in microseconds.
struct RequestTiming {
	uint64_t sentAt = 0;
};
struct ReplyTiming {
	uint64_t dueAt = 0;
	uint32_t awakeUs = 0;
};

enum class Op : uint8_t {
	Open = 1,        // a = board number; claims the board for this connection
	Initialize = 2,  // reset the USB side, stop the module
	Close = 3,       // release the board; the connection ends afterwards
	Download = 4,    // data = module file bytes
	SetCommand = 5,  // a = module command
	UserCommand = 6, // a = code, b = parameter 1, c = parameter 2, data = block
	Read = 7,        // a = length wanted; reply data = bytes read
	Snapshot = 8,    // a = SnapshotKind; needs no claim; reply data = text or PNG
};

// Lines: the visible lines in UTF-8; Json: the controller and module state;
// Png: the dot-matrix picture of the display as a PNG file.
enum class SnapshotKind : uint32_t { Lines = 0, Json = 1, Png = 2 };

struct Request {
	Op op{};
	uint32_t a = 0;
	uint32_t b = 0;
	uint32_t c = 0;
	std::vector<uint8_t> data;
	RequestTiming timing{};
};

struct Reply {
	int32_t result = 0;
	std::vector<uint8_t> data;
	ReplyTiming timing{};
};

// A request's fixed fields, and a decoded reply that views its payload:
// for a host that reuses its buffers instead of building a Request.
struct RequestHeader {
	Op op{};
	uint32_t a = 0;
	uint32_t b = 0;
	uint32_t c = 0;
	RequestTiming timing{};
};
struct ReplyView {
	int32_t result = 0;
	std::span<const uint8_t> data;
	ReplyTiming timing{};
};

// Whole frames, length prefix included.
std::vector<uint8_t> EncodeRequest(const Request &request);
std::vector<uint8_t> EncodeReply(const Reply &reply);
// The request frame into `frame`, which keeps its storage from call to call.
void EncodeRequestInto(const RequestHeader &header, std::span<const uint8_t> data, std::vector<uint8_t> &frame);

// Payloads, without the length prefix. Nothing on a malformed payload.
std::optional<Request> DecodeRequest(std::span<const uint8_t> payload);
std::optional<Reply> DecodeReply(std::span<const uint8_t> payload);
// As DecodeReply; the data views `payload`.
std::optional<ReplyView> DecodeReplyView(std::span<const uint8_t> payload);

// The payload length in a frame's prefix, or nothing when it is over kMaxPayload.
std::optional<std::size_t> PayloadLength(const uint8_t (&prefix)[kLengthSize]);

// For a server that reuses its buffers, so that a request costs no heap
// allocation once they have grown:
// decodes `payload` into `request` (its data's storage is reused); false on
// a malformed payload, `request` unspecified then.
bool DecodeRequestInto(std::span<const uint8_t> payload, Request &request);
// appends the whole reply frame (result, due instant, awake time and data) to `out`.
void AppendReply(std::vector<uint8_t> &out, int32_t result, std::span<const uint8_t> data, const ReplyTiming &timing = {});

// Cuts frames out of a byte stream that arrives in pieces.
class FrameReader {
public:
	void Feed(std::span<const uint8_t> bytes);
	// The next complete payload, if one has arrived.
	std::optional<std::vector<uint8_t>> Next();
	// A prefix announced more than kMaxPayload: the stream is unusable.
	bool Broken() const { return broken_; }

private:
	std::vector<uint8_t> buffer_;
	bool broken_ = false;
};

} // namespace wire
