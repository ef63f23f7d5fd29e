/*
 * Stores text as raw code page 932 bytes in one std::string, so lengths, indexes and comparisons
 * work on bytes, not characters. UTF-8 enters and leaves through the converters in
 * core/codepage.h. The constructors from a pointer, assignment, append and Compare take nullptr as
 * empty text, and the + operators rely on that by building on a copy and +=.
 */
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "afx/string.h"
#include "core/codepage.h"
#include "core/platform.h"

CString::CString(LPCTSTR psz) : m_bytes(psz ? psz : "") {}
CString::CString(LPCTSTR pch, int nLength) : m_bytes(pch ? std::string(pch, static_cast<size_t>(nLength)) : std::string()) {}
CString::CString(TCHAR ch, int nRepeat) : m_bytes(static_cast<size_t>(nRepeat > 0 ? nRepeat : 0), ch) {}

CString CString::FromUtf8(const char *utf8)
{
	CString s;
	if (utf8)
		s.m_bytes = afx_detail::Utf8ToCp932(utf8);
	return s;
}

std::string CString::ToUtf8() const { return afx_detail::Cp932ToUtf8(m_bytes); }

int CString::GetLength() const { return static_cast<int>(m_bytes.size()); }
BOOL CString::IsEmpty() const { return m_bytes.empty(); }
void CString::Empty() { m_bytes.clear(); }
// at() throws std::out_of_range when nIndex is GetLength() or more; a negative index becomes a
// huge size_t and throws too.
TCHAR CString::GetAt(int nIndex) const { return m_bytes.at(static_cast<size_t>(nIndex)); }
TCHAR CString::operator[](int nIndex) const { return GetAt(nIndex); }
CString::operator LPCTSTR() const { return m_bytes.c_str(); }

BOOL CString::LoadString(UINT nID)
{
	if (afx_detail::LoadResourceString(nID, m_bytes))
		return TRUE;
	// Clears whatever the failed load may have left, so FALSE goes with an empty string.
	m_bytes.clear();
	return FALSE;
}

void CString::Format(LPCTSTR lpszFormat, ...)
{
	va_list args;
	va_start(args, lpszFormat);
	va_list copy;
	// The measuring pass uses up its va_list, so it runs on a copy and args stays fresh for the
	// writing pass.
	va_copy(copy, args);
	const int length = std::vsnprintf(nullptr, 0, lpszFormat, copy);
	va_end(copy);
	if (length >= 0) {
		// One byte extra for the terminator vsnprintf writes; the resize drops it again. "%d" with
		// 120 measures 3, needs 4 bytes and ends at 3. No argument may point into this string,
		// because it is overwritten here before the second pass reads it.
		m_bytes.assign(static_cast<size_t>(length) + 1, '\0');
		std::vsnprintf(m_bytes.data(), m_bytes.size(), lpszFormat, args);
		m_bytes.resize(static_cast<size_t>(length));
	}
	va_end(args);
}

CString &CString::operator=(LPCTSTR psz)
{
	m_bytes = psz ? psz : "";
	return *this;
}
CString &CString::operator+=(const CString &s)
{
	m_bytes += s.m_bytes;
	return *this;
}
CString &CString::operator+=(LPCTSTR psz)
{
	if (psz)
		m_bytes += psz;
	return *this;
}
CString &CString::operator+=(TCHAR ch)
{
	m_bytes.push_back(ch);
	return *this;
}
int CString::Compare(LPCTSTR psz) const { return std::strcmp(m_bytes.c_str(), psz ? psz : ""); }

CString operator+(const CString &a, const CString &b)
{
	CString s(a);
	s += b;
	return s;
}
CString operator+(const CString &a, LPCTSTR b)
{
	CString s(a);
	s += b;
	return s;
}
CString operator+(LPCTSTR a, const CString &b)
{
	CString s(a);
	s += b;
	return s;
}
bool operator==(const CString &a, const CString &b) { return a.m_bytes == b.m_bytes; }
// Stops at the first zero byte, while comparing two CStrings covers their whole length.
bool operator==(const CString &a, LPCTSTR b) { return a.Compare(b) == 0; }
bool operator!=(const CString &a, const CString &b) { return !(a == b); }
bool operator!=(const CString &a, LPCTSTR b) { return !(a == b); }
