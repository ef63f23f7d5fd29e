#include "wire.h"

#include <cstring>

namespace wire {
namespace {

// Little-endian fields of 4 or 8 bytes, written in place or appended.
template <typename Unsigned>
void PutAt(uint8_t *p, Unsigned v)
{
	for (std::size_t i = 0; i < sizeof v; ++i)
		p[i] = static_cast<uint8_t>(v >> (8 * i));
}

template <typename Unsigned>
void Put(std::vector<uint8_t> &out, Unsigned v)
{
	const std::size_t at = out.size();
	out.resize(at + sizeof v);
	PutAt(out.data() + at, v);
}

void PutU32(std::vector<uint8_t> &out, uint32_t v) { Put(out, v); }
void PutU32At(uint8_t *p, uint32_t v) { PutAt(p, v); }
void PutU64(std::vector<uint8_t> &out, uint64_t v) { Put(out, v); }
void PutU64At(uint8_t *p, uint64_t v) { PutAt(p, v); }

uint32_t GetU32(const uint8_t *p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }

uint64_t GetU64(const uint8_t *p) { return uint64_t{GetU32(p)} | uint64_t{GetU32(p + 4)} << 32; }

std::vector<uint8_t> Frame(std::vector<uint8_t> payload)
{
	std::vector<uint8_t> frame;
	frame.reserve(kLengthSize + payload.size());
	PutU32(frame, static_cast<uint32_t>(payload.size()));
	frame.insert(frame.end(), payload.begin(), payload.end());
	return frame;
}

bool KnownOp(uint8_t op) { return op >= static_cast<uint8_t>(Op::Open) && op <= static_cast<uint8_t>(Op::Snapshot); }

} // namespace

std::vector<uint8_t> EncodeRequest(const Request &request)
{
	std::vector<uint8_t> frame;
	EncodeRequestInto({request.op, request.a, request.b, request.c, request.timing}, request.data, frame);
	return frame;
}

void EncodeRequestInto(const RequestHeader &header, std::span<const uint8_t> data, std::vector<uint8_t> &frame)
{
	frame.resize(kLengthSize + kRequestHeaderSize + data.size());
	uint8_t *p = frame.data();
	PutU32At(p, static_cast<uint32_t>(kRequestHeaderSize + data.size()));
	p[4] = static_cast<uint8_t>(header.op);
	p[5] = kProtocolVersion;
	p[6] = p[7] = 0;
	PutU32At(p + 8, header.a);
	PutU32At(p + 12, header.b);
	PutU32At(p + 16, header.c);
	PutU64At(p + 20, header.timing.sentAt);
	if (!data.empty())
		std::memcpy(p + kLengthSize + kRequestHeaderSize, data.data(), data.size());
}

std::vector<uint8_t> EncodeReply(const Reply &reply)
{
	std::vector<uint8_t> payload;
	PutU32(payload, static_cast<uint32_t>(reply.result));
	PutU32(payload, reply.timing.awakeUs);
	PutU64(payload, reply.timing.dueAt);
	payload.insert(payload.end(), reply.data.begin(), reply.data.end());
	return Frame(std::move(payload));
}

std::optional<Request> DecodeRequest(std::span<const uint8_t> payload)
{
	Request request;
	if (!DecodeRequestInto(payload, request))
		return std::nullopt;
	return request;
}

bool DecodeRequestInto(std::span<const uint8_t> payload, Request &request)
{
	if (payload.size() < kRequestHeaderSize || payload.size() > kMaxPayload)
		return false;
	if (!KnownOp(payload[0]) || payload[1] != kProtocolVersion || payload[2] != 0 || payload[3] != 0)
		return false;
	request.op = static_cast<Op>(payload[0]);
	request.a = GetU32(payload.data() + 4);
	request.b = GetU32(payload.data() + 8);
	request.c = GetU32(payload.data() + 12);
	request.timing.sentAt = GetU64(payload.data() + 16);
	request.data.assign(payload.begin() + kRequestHeaderSize, payload.end());
	return true;
}

void AppendReply(std::vector<uint8_t> &out, int32_t result, std::span<const uint8_t> data, const ReplyTiming &timing)
{
	PutU32(out, static_cast<uint32_t>(kReplyHeaderSize + data.size()));
	PutU32(out, static_cast<uint32_t>(result));
	PutU32(out, timing.awakeUs);
	PutU64(out, timing.dueAt);
	out.insert(out.end(), data.begin(), data.end());
}

std::optional<Reply> DecodeReply(std::span<const uint8_t> payload)
{
	const auto view = DecodeReplyView(payload);
	if (!view)
		return std::nullopt;
	return Reply{view->result, {view->data.begin(), view->data.end()}, view->timing};
}

std::optional<ReplyView> DecodeReplyView(std::span<const uint8_t> payload)
{
	if (payload.size() < kReplyHeaderSize || payload.size() > kMaxPayload)
		return std::nullopt;
	return ReplyView{static_cast<int32_t>(GetU32(payload.data())), payload.subspan(kReplyHeaderSize),
	                 ReplyTiming{GetU64(payload.data() + 8), GetU32(payload.data() + 4)}};
}

std::optional<std::size_t> PayloadLength(const uint8_t (&prefix)[kLengthSize])
{
	const std::size_t length = GetU32(prefix);
	if (length > kMaxPayload)
		return std::nullopt;
	return length;
}

void FrameReader::Feed(std::span<const uint8_t> bytes) { buffer_.insert(buffer_.end(), bytes.begin(), bytes.end()); }

std::optional<std::vector<uint8_t>> FrameReader::Next()
{
	if (broken_ || buffer_.size() < kLengthSize)
		return std::nullopt;
	uint8_t prefix[kLengthSize] = {buffer_[0], buffer_[1], buffer_[2], buffer_[3]};
	const auto length = PayloadLength(prefix);
	if (!length) {
		broken_ = true;
		return std::nullopt;
	}
	if (buffer_.size() < kLengthSize + *length)
		return std::nullopt;
	std::vector<uint8_t> payload(buffer_.begin() + kLengthSize,
	                             buffer_.begin() + static_cast<std::ptrdiff_t>(kLengthSize + *length));
	buffer_.erase(buffer_.begin(), buffer_.begin() + static_cast<std::ptrdiff_t>(kLengthSize + *length));
	return payload;
}

} // namespace wire
