/*
 * Works out what an edit box keeps after a change by comparing the text before and after it.
 * FitEditChange finds the unchanged head and tail, cuts the inserted middle at its first line
 * break, then takes characters from its start while their code-page bytes fit. Head and tail are
 * kept whole even when they alone exceed the limit.
 */
#include "win32/edit_fit.h"

#include <algorithm>

#include "core/pasted_text.h"

namespace afx_detail {
namespace {

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c < 0xE000; }

// UTF-16 units of the code point at i.
std::size_t UnitsAt(const std::u16string &s, std::size_t i)
{
	return IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1]) ? 2 : 1;
}

// An unpaired surrogate comes back as its own value; the pair D83D DE00 gives 0x10000 + 0xF400 +
// 0x200 = 0x1F600.
char32_t CodePointAt(const std::u16string &s, std::size_t i)
{
	if (UnitsAt(s, i) == 2)
		return 0x10000 + ((char32_t(s[i]) - 0xD800) << 10) + (char32_t(s[i + 1]) - 0xDC00);
	return s[i];
}

} // namespace

int TextBytes(const std::u16string &text, const CharBytes &bytes)
{
	int total = 0;
	for (std::size_t i = 0; i < text.size(); i += UnitsAt(text, i))
		total += bytes(CodePointAt(text, i));
	return total;
}

EditFit FitEditChange(const std::u16string &before, const std::u16string &after, int limit, const CharBytes &bytes)
{
	// The change replaced before[prefix, before.size() - suffix) by
	// after[prefix, after.size() - suffix).
	std::size_t prefix = 0;
	while (prefix < before.size() && prefix < after.size() && before[prefix] == after[prefix])
		++prefix;
	// Never split a surrogate pair at the prefix's end.
	if (prefix > 0 && IsHighSurrogate(after[prefix - 1]))
		--prefix;
	std::size_t suffix = 0;
	// Keeps the suffix from overlapping the prefix: "aa" to "aaa" has prefix 2 and room 0, so the
	// last "a" is the insertion.
	const std::size_t room = std::min(before.size(), after.size()) - prefix;
	while (suffix < room && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
		++suffix;
	if (suffix > 0 && IsLowSurrogate(after[after.size() - suffix]))
		--suffix;

	const std::u16string head = after.substr(0, prefix);
	const std::u16string tail = after.substr(after.size() - suffix);
	std::u16string inserted = after.substr(prefix, after.size() - suffix - prefix);
	inserted.resize(FirstLineLength(inserted));

	std::size_t kept = inserted.size();
	if (limit > 0) {
		// With one-byte characters and limit 5, "abcd" to "abXYcd" leaves a budget of 1: X stays,
		// Y goes, the caret is 3.
		int budget = limit - TextBytes(head, bytes) - TextBytes(tail, bytes);
		kept = 0;
		while (kept < inserted.size()) {
			const int size = bytes(CodePointAt(inserted, kept));
			if (size > budget)
				break;
			budget -= size;
			kept += UnitsAt(inserted, kept);
		}
	}
	inserted.resize(kept);
	EditFit fit{head + inserted + tail, prefix + kept, false};
	fit.changed = fit.text != after;
	return fit;
}

} // namespace afx_detail
