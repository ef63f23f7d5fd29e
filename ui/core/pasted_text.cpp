/*
 * One template finds the first line break in UTF-16 text and in code page bytes alike.
 */
#include "core/pasted_text.h"

namespace afx_detail {
namespace {

template <class Char>
std::size_t FirstLine(std::basic_string_view<Char> text)
{
	const Char breaks[] = {Char('\n'), Char('\r')};
	// "ab\r\ncd" gives 2, so a CRLF is cut off whole.
	const std::size_t found = text.find_first_of(std::basic_string_view<Char>(breaks, 2));
	return found == std::basic_string_view<Char>::npos ? text.size() : found;
}

} // namespace

std::size_t FirstLineLength(std::u16string_view text) { return FirstLine(text); }
std::size_t FirstLineLength(std::string_view text) { return FirstLine(text); }

} // namespace afx_detail
