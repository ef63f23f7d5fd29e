#include "qt/dialog_font.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QStringList>

namespace afx_detail {
namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product >= 0 ? product + c / 2 : product - c / 2) / c);
}

QStringList Candidates(const QString& face) {
    static const QStringList proportionalGothic{"IPAPGothic", "IPAexGothic", "Noto Sans CJK JP",
                                                "VL PGothic", "Takao PGothic", "IPAGothic"};
    static const QStringList monospaceGothic{"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic",
                                             "Takao Gothic", "IPAPGothic"};
    if (face == QString::fromUtf8("ＭＳ Ｐゴシック") || face == "MS PGothic" ||
        face == QString::fromUtf8("ＭＳ ＵＩ Ｇｏｔｈｉｃ") || face == "MS Shell Dlg")
        return proportionalGothic;
    if (face == QString::fromUtf8("ＭＳ ゴシック") || face == "MS Gothic") return monospaceGothic;
    return {face};
}

}  // namespace

QString ResolveFace(const QString& face) {
    for (const QString& candidate : Candidates(face)) {
        if (QFontDatabase::hasFamily(candidate)) return candidate;
    }
    return QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
}

QFont DialogFont(const afxres::Dialog& dialog) {
    const bool own = (dialog.style & DS_SETFONT) && dialog.face && dialog.pointSize > 0;
    QFont font(ResolveFace(own ? QString::fromUtf8(dialog.face) : QString("MS Shell Dlg")));
    font.setPixelSize(MulDiv(own ? dialog.pointSize : 9, 96, 72));
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}

DialogUnits DialogUnits::Of(const QFont& font) {
    const QFontMetrics metrics(font);
    const int width = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    return DialogUnits{(width / 26 + 1) / 2, metrics.height()};
}

int DialogUnits::X(int du) const { return MulDiv(du, baseX, 4); }
int DialogUnits::Y(int du) const { return MulDiv(du, baseY, 8); }

QRect DialogUnits::Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }

}  // namespace afx_detail
