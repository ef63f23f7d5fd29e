// The wire format between libBrantor and vboard: one request frame and one
// reply frame per board operation, as one USB transfer each would be.
//
// Every frame is a u32 little-endian payload length followed by the payload.
//   request payload: u8 op, u8 protocol version, u16 0, u32 a, u32 b, u32 c, data
//   reply payload:   i32 result, data
// What a, b, c and data mean depends on the op (see Op).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace wire {

inline constexpr uint8_t kProtocolVersion = 1;
inline constexpr std::size_t kLengthSize = 4;
inline constexpr std::size_t kRequestHeaderSize = 16;
inline constexpr std::size_t kReplyHeaderSize = 4;
// Large enough for a whole module file and its header.
inline constexpr std::size_t kMaxPayload = 64 * 1024 + 64;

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
};

struct Reply {
	int32_t result = 0;
	std::vector<uint8_t> data;
};

// Whole frames, length prefix included.
std::vector<uint8_t> EncodeRequest(const Request &request);
std::vector<uint8_t> EncodeReply(const Reply &reply);

// Payloads, without the length prefix. Nothing on a malformed payload.
std::optional<Request> DecodeRequest(std::span<const uint8_t> payload);
std::optional<Reply> DecodeReply(std::span<const uint8_t> payload);

// The payload length in a frame's prefix, or nothing when it is over kMaxPayload.
std::optional<std::size_t> PayloadLength(const uint8_t (&prefix)[kLengthSize]);

// For a server that reuses its buffers, so that a request costs no heap
// allocation once they have grown:
// decodes `payload` into `request` (its data's storage is reused); false on
// a malformed payload, `request` unspecified then.
bool DecodeRequestInto(std::span<const uint8_t> payload, Request &request);
// appends the whole reply frame (result and data) to `out`.
void AppendReply(std::vector<uint8_t> &out, int32_t result, std::span<const uint8_t> data);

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
