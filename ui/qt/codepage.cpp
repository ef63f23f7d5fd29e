/*
 * Converts text between UTF-8 and code page 932 through iconv, and measures single characters in
 * code-page bytes. Pure ASCII is returned as it is; other text goes through a function-local
 * static Converter, opened on first use, which puts a question mark where iconv rejects the input.
 * Cp932Size encodes a code point as UTF-8, sends it through Utf8ToCp932 and remembers the length
 * of the result.
 */
#include "core/codepage.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <unordered_map>

namespace afx_detail {
namespace {

// One converter per direction, kept open for the life of the process and
// reset before each use.
class Converter {
public:
	Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
	~Converter()
	{
		if (Valid())
			iconv_close(m_cd);
	}
	// A copy would close the same iconv descriptor a second time.
	Converter(const Converter &) = delete;
	Converter &operator=(const Converter &) = delete;

	bool Valid() const { return m_cd != reinterpret_cast<iconv_t>(-1); }

	// Converts input; skipBad(rest) says how many bytes of an undecodable
	// sequence to skip, each skipped sequence becomes one '?'.
	template <class SkipBad>
	std::string Convert(std::string_view input, SkipBad skipBad)
	{
		std::string out;
		// Without a usable converter the text passes through unconverted.
		if (!Valid())
			return std::string(input);
		iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
		char *in = const_cast<char *>(input.data());
		size_t inLeft = input.size();
		char buffer[256];
		while (inLeft > 0) {
			char *outPtr = buffer;
			size_t outLeft = sizeof buffer;
			const size_t rc = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
			out.append(buffer, static_cast<size_t>(outPtr - buffer));
			if (rc != static_cast<size_t>(-1))
				continue;
			// The buffer was full: its bytes are already in out, and iconv has advanced in and
			// inLeft, so the next round carries on from there.
			if (errno == E2BIG)
				continue;
			// EILSEQ or EINVAL: an undecodable or cut-off sequence.
			const size_t skip = std::max<size_t>(1, skipBad(std::string_view(in, inLeft)));
			out.push_back('?');
			in += skip;
			inLeft -= skip;
		}
		return out;
	}

private:
	iconv_t m_cd;
};

// Bytes to skip at the start of rest, which must not be empty. It stops at the first byte that is
// not a continuation byte: E3 81 41 gives 2, so the 41 is still converted.
size_t Utf8SequenceLength(std::string_view rest)
{
	const auto lead = static_cast<unsigned char>(rest[0]);
	size_t length = 1;
	if (lead >= 0xF0)
		length = 4;
	else if (lead >= 0xE0)
		length = 3;
	else if (lead >= 0xC0)
		length = 2;
	for (size_t i = 1; i < length && i < rest.size(); ++i) {
		if ((static_cast<unsigned char>(rest[i]) & 0xC0) != 0x80)
			return i;
	}
	return std::min(length, rest.size());
}

std::string EncodeUtf8(char32_t c)
{
	std::string s;
	if (c < 0x80) {
		s.push_back(static_cast<char>(c));
	} else if (c < 0x800) {
		s.push_back(static_cast<char>(0xC0 | (c >> 6)));
		s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
	} else if (c < 0x10000) {
		s.push_back(static_cast<char>(0xE0 | (c >> 12)));
		s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
		s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
	} else {
		s.push_back(static_cast<char>(0xF0 | (c >> 18)));
		s.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
		s.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
		s.push_back(static_cast<char>(0x80 | (c & 0x3F)));
	}
	return s;
}

// ASCII is the same in both: no converter needs to be opened for it.
bool IsAscii(std::string_view s)
{
	return std::all_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

std::string Utf8ToCp932(std::string_view utf8)
{
	if (IsAscii(utf8))
		return std::string(utf8);
	static Converter converter("CP932", "UTF-8");
	return converter.Convert(utf8, Utf8SequenceLength);
}

std::string Cp932ToUtf8(std::string_view cp932)
{
	if (IsAscii(cp932))
		return std::string(cp932);
	static Converter converter("UTF-8", "CP932");
	// Skipping a single byte lets the byte after a bad lead byte be tried as a character of its
	// own.
	return converter.Convert(cp932, [](std::string_view) { return size_t{1}; });
}

int Cp932Size(char32_t codePoint)
{
	if (codePoint < 0x80)
		return 1;
	static std::unordered_map<char32_t, int> sizes;
	const auto found = sizes.find(codePoint);
	if (found != sizes.end())
		return found->second;
	// A character that iconv rejects comes back as one '?' and so counts as 1.
	const int size = static_cast<int>(Utf8ToCp932(EncodeUtf8(codePoint)).size());
	sizes.emplace(codePoint, size);
	return size;
}

} // namespace afx_detail
