/*
 * Converts between a ModuleImage and the bytes of a module file. Encode builds the body first,
 * since the header carries its length, then puts the CRC behind both. Decode goes the other way in
 * stages, header, length, CRC and body, and hands over an image only when the last stage has
 * passed. ParseBody takes the fields in the order Encode wrote them, so the two must change
 * together.
 */
#include "module_format.h"

#include <cstring>

#include "crc32.h"

namespace atf {
namespace {

// Magic 4, version 2, reserved 2 and body length 4 make 12; with the CRC the smallest file that
// passes the size check has 16 bytes.
constexpr std::size_t kHeaderSize = 12;
constexpr std::size_t kCrcSize = 4;

void PutU16(std::vector<uint8_t> &out, uint16_t v)
{
	out.push_back(static_cast<uint8_t>(v));
	out.push_back(static_cast<uint8_t>(v >> 8));
}

void PutU32(std::vector<uint8_t> &out, uint32_t v)
{
	for (int shift = 0; shift < 32; shift += 8)
		out.push_back(static_cast<uint8_t>(v >> shift));
}

uint32_t GetU32(const uint8_t *p) { return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24; }

uint16_t GetU16(const uint8_t *p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// Reads the body front to back; any overrun or leftover makes it malformed.
class BodyReader {
public:
	explicit BodyReader(std::span<const uint8_t> body) : body_(body) {}
	bool Take(std::size_t n, const uint8_t *&p)
	{
		// pos_ never passes the end, so the subtraction cannot wrap, whereas pos_ + n could for a
		// huge n. Taking 0 bytes succeeds, even at the end.
		if (body_.size() - pos_ < n)
			return false;
		p = body_.data() + pos_;
		pos_ += n;
		return true;
	}
	bool AtEnd() const { return pos_ == body_.size(); }

private:
	std::span<const uint8_t> body_;
	std::size_t pos_ = 0;
};

bool ValidName(const std::string &name)
{
	if (name.empty() || name.size() > kMaxNameLength)
		return false;
	// Where char is signed, bytes from 0x80 up are negative and fail the first test; where it is
	// unsigned they fail the second.
	for (char c : name)
		if (c < 0x20 || c > 0x7E)
			return false;
	return true;
}

bool ValidSteps(const std::vector<InitStep> &steps)
{
	uint32_t totalDelay = 0;
	for (const InitStep &step : steps) {
		switch (step.kind) {
		case InitStepKind::Delay:
			// Compares with what is left, so the sum cannot overflow: after 150000 microseconds a
			// step of 50000 still fits and one of 50001 is refused.
			if (step.value > kMaxTotalDelayMicros - totalDelay)
				return false;
			totalDelay += step.value;
			break;
		case InitStepKind::Write:
		case InitStepKind::Command:
			if (step.value > 0xFF)
				return false;
			break;
		// ParseBody casts the kind byte unchecked, so kinds with no enumerator are caught here.
		default: return false;
		}
	}
	return true;
}

bool ParseBody(std::span<const uint8_t> body, ModuleImage &image)
{
	BodyReader reader(body);
	const uint8_t *p = nullptr;
	if (!reader.Take(1, p))
		return false;
	const std::size_t nameLength = *p;
	if (!reader.Take(nameLength, p))
		return false;
	image.name.assign(reinterpret_cast<const char *>(p), nameLength);
	if (!reader.Take(4, p))
		return false;
	image.displayPort = GetU32(p);
	if (!reader.Take(2, p))
		return false;
	const std::size_t count = GetU16(p);
	if (count > kMaxInitSteps)
		return false;
	image.init.clear();
	for (std::size_t i = 0; i < count; ++i) {
		if (!reader.Take(5, p))
			return false;
		image.init.push_back({static_cast<InitStepKind>(p[0]), GetU32(p + 1)});
	}
	// Bytes left over after the last step make the body malformed. The name and steps are judged
	// here, once all fields are in.
	return reader.AtEnd() && ValidName(image.name) && ValidSteps(image.init);
}

} // namespace

const char *DecodeErrorName(DecodeError error)
{
	switch (error) {
	case DecodeError::None: return "ok";
	case DecodeError::Truncated: return "truncated";
	case DecodeError::BadMagic: return "bad magic";
	case DecodeError::BadVersion: return "unknown format version";
	case DecodeError::BadReserved: return "reserved header field not 0";
	case DecodeError::BadLength: return "body length does not match the file size";
	case DecodeError::BadCrc: return "CRC mismatch";
	case DecodeError::BadBody: return "malformed body";
	}
	return "unknown";
}

std::vector<uint8_t> Encode(const ModuleImage &image)
{
	std::vector<uint8_t> body;
	body.push_back(static_cast<uint8_t>(image.name.size()));
	body.insert(body.end(), image.name.begin(), image.name.end());
	PutU32(body, image.displayPort);
	PutU16(body, static_cast<uint16_t>(image.init.size()));
	for (const InitStep &step : image.init) {
		body.push_back(static_cast<uint8_t>(step.kind));
		PutU32(body, step.value);
	}

	std::vector<uint8_t> file(std::begin(kMagic), std::end(kMagic));
	PutU16(file, kFormatVersion);
	PutU16(file, 0);
	PutU32(file, static_cast<uint32_t>(body.size()));
	file.insert(file.end(), body.begin(), body.end());
	// Covers header and body, so it has to come last; any later change to those bytes would make
	// Decode report BadCrc.
	PutU32(file, Crc32(file.data(), file.size()));
	return file;
}

DecodeError Decode(std::span<const uint8_t> file, ModuleImage &image)
{
	if (file.size() < sizeof kMagic)
		return DecodeError::Truncated;
	// Comes before the full size check, so an 8-byte file of another type is reported as bad
	// magic, not as truncated.
	if (std::memcmp(file.data(), kMagic, sizeof kMagic) != 0)
		return DecodeError::BadMagic;
	if (file.size() < kHeaderSize + kCrcSize)
		return DecodeError::Truncated;
	if (GetU16(file.data() + 4) != kFormatVersion)
		return DecodeError::BadVersion;
	if (GetU16(file.data() + 6) != 0)
		return DecodeError::BadReserved;
	const std::size_t bodyLength = GetU32(file.data() + 8);
	// Cannot wrap, because the size was checked above. A 20-byte file has 4 bytes available: a
	// declared length of 5 is Truncated, 3 is BadLength.
	const std::size_t available = file.size() - kHeaderSize - kCrcSize;
	if (bodyLength > available)
		return DecodeError::Truncated;
	if (bodyLength < available)
		return DecodeError::BadLength;
	const std::size_t crcAt = kHeaderSize + bodyLength;
	if (Crc32(file.data(), crcAt) != GetU32(file.data() + crcAt))
		return DecodeError::BadCrc;
	ModuleImage parsed;
	if (!ParseBody(file.subspan(kHeaderSize, bodyLength), parsed))
		return DecodeError::BadBody;
	image = std::move(parsed);
	return DecodeError::None;
}

} // namespace atf
