/*
 * Converts in both directions by way of UTF-8, taking a null byte string as empty text.
 */
#include "qt/text.h"

#include "core/codepage.h"

namespace afx_detail {

QString FromCp932(const char *cp932) { return QString::fromStdString(Cp932ToUtf8(cp932 ? cp932 : "")); }

CString ToCp932(const QString &text) { return CString(Utf8ToCp932(text.toUtf8().toStdString()).c_str()); }

} // namespace afx_detail
