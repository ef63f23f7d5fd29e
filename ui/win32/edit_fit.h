// What a single-line edit box keeps of a change the user made (typed,
// pasted, dropped), worked out from its text before and after: the
// inserted text up to its first line break (core/pasted_text.h), and of
// that only whole characters that fit the box's limit in code-page bytes.
// The platform's edit control has no hook before the change, so the byte
// limit works on the change once it is made.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace afx_detail {

struct EditFit {
	std::u16string text; // the text to keep
	std::size_t caret;   // caret after what was kept of the insertion (UTF-16 units)
	bool changed;        // text differs from the text after the change
};

// Code-page bytes of one code point (1 or 2 in code page 932).
using CharBytes = std::function<int(char32_t)>;

// before: the text before the change; after: the text after it. limit <= 0:
// no byte limit (line breaks still end the insertion).
EditFit FitEditChange(const std::u16string &before, const std::u16string &after, int limit, const CharBytes &bytes);

// Code-page bytes of a whole text.
int TextBytes(const std::u16string &text, const CharBytes &bytes);

} // namespace afx_detail
