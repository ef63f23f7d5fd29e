// Conversion between the library's code-page 932 bytes and Qt's Unicode.
#pragma once

#include <QString>
#include <string>

#include "afx/string.h"

namespace afx_detail {

QString FromCp932(const char *cp932);
CString ToCp932(const QString &text);
inline QString FromUtf8(const char *utf8) { return QString::fromUtf8(utf8 ? utf8 : ""); }
inline std::string ToUtf8(const QString &text) { return text.toUtf8().toStdString(); }

} // namespace afx_detail
