// CString: a byte string in the ANSI code page 932.
#pragma once

#include <string>

#include "afx/types.h"

class CString {
public:
	CString() = default;
	CString(LPCTSTR psz);              // bytes in code page 932; nullptr = empty
	CString(LPCTSTR pch, int nLength); // the first nLength bytes
	CString(TCHAR ch, int nRepeat = 1);

	// Source files are UTF-8: this converts a UTF-8 text to code page 932
	// (characters the code page lacks become '?').
	static CString FromUtf8(const char *utf8);
	// The bytes as UTF-8 (undecodable bytes become '?').
	std::string ToUtf8() const;

	int GetLength() const; // in bytes
	BOOL IsEmpty() const;
	void Empty();
	TCHAR GetAt(int nIndex) const;
	TCHAR operator[](int nIndex) const;
	operator LPCTSTR() const; // zero-terminated, valid while unchanged

	// Loads string nID from the program's string table; FALSE (and empty) if absent.
	BOOL LoadString(UINT nID);
	// printf-style formatting into this string.
	void Format(LPCTSTR lpszFormat, ...) __attribute__((format(printf, 2, 3)));

	CString &operator=(LPCTSTR psz);
	CString &operator+=(const CString &s);
	CString &operator+=(LPCTSTR psz);
	CString &operator+=(TCHAR ch);
	int Compare(LPCTSTR psz) const; // like strcmp

	friend CString operator+(const CString &a, const CString &b);
	friend CString operator+(const CString &a, LPCTSTR b);
	friend CString operator+(LPCTSTR a, const CString &b);
	friend bool operator==(const CString &a, const CString &b);
	friend bool operator==(const CString &a, LPCTSTR b);
	friend bool operator!=(const CString &a, const CString &b);
	friend bool operator!=(const CString &a, LPCTSTR b);

private:
	std::string m_bytes;
};

// Literals in source files are UTF-8; _T("...") gives them as code page 932
// (a CString temporary: pass it on, do not keep a pointer into it).
#define _T(utf8) (CString::FromUtf8(utf8))
