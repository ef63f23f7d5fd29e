#include "qt/dialog_font.h"

#include <QFontDatabase>
#include <QHash>
#include <QFontInfo>
#include <QFontMetrics>
#include <QStringList>
#include <fontconfig/fontconfig.h>

namespace afx_detail {
namespace {

// Rounds a * b / c to the nearest integer, halves away from zero.
int MulDiv(int a, int b, int c)
{
	const long long product = static_cast<long long>(a) * b;
	return static_cast<int>((product >= 0 ? product + c / 2 : product - c / 2) / c);
}

QStringList Candidates(const QString &face)
{
	static const QStringList proportionalGothic{"IPAPGothic", "IPAexGothic",   "Noto Sans CJK JP",
	                                            "VL PGothic", "Takao PGothic", "IPAGothic"};
	static const QStringList monospaceGothic{"IPAGothic", "Noto Sans Mono CJK JP", "VL Gothic", "Takao Gothic", "IPAPGothic"};
	if (face == QString::fromUtf8("ＭＳ Ｐゴシック") || face == "MS PGothic" ||
	    face == QString::fromUtf8("ＭＳ ＵＩ Ｇｏｔｈｉｃ") || face == "MS Shell Dlg")
		return proportionalGothic;
	if (face == QString::fromUtf8("ＭＳ ゴシック") || face == "MS Gothic")
		return monospaceGothic;
	return {face};
}

// Every name, in every language, of the installed fonts that carry family
// as one of their names ("IPAPGothic" and "IPA Pゴシック" are one font);
// empty if none is installed. Asked of fontconfig, which matches a family
// by any of its names whatever the locale.
QStringList InstalledNames(const QString &family)
{
	QStringList names;
	FcPattern *pattern = FcPatternCreate();
	const QByteArray utf8 = family.toUtf8();
	FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
	FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
	if (FcFontSet *fonts = FcFontList(nullptr, pattern, objects)) {
		for (int i = 0; i < fonts->nfont; ++i) {
			FcChar8 *name = nullptr;
			for (int k = 0; FcPatternGetString(fonts->fonts[i], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
				const QString text = QString::fromUtf8(reinterpret_cast<const char *>(name));
				if (!names.contains(text))
					names.append(text);
			}
		}
		FcFontSetDestroy(fonts);
	}
	FcObjectSetDestroy(objects);
	FcPatternDestroy(pattern);
	return names;
}

// The name the toolkit gives an installed font in this locale (the toolkit
// knows "IPAPGothic" as "IPA Pゴシック" under a Japanese locale), checked by
// what a font asked for under each of its names really resolves to.
QString ToolkitName(const QStringList &names)
{
	for (const QString &name : names) {
		const QString resolved = QFontInfo(QFont(name)).family();
		if (names.contains(resolved, Qt::CaseInsensitive))
			return resolved;
	}
	return {};
}

} // namespace

QString ResolveFace(const QString &face)
{
	// Installed fonts and the locale stay as they are for the process.
	static QHash<QString, QString> resolved;
	if (const auto found = resolved.constFind(face); found != resolved.constEnd())
		return *found;
	QString family;
	for (const QString &candidate : Candidates(face)) {
		const QStringList names = InstalledNames(candidate);
		if (!names.isEmpty())
			family = ToolkitName(names);
		if (!family.isEmpty())
			break;
	}
	if (family.isEmpty())
		family = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
	resolved.insert(face, family);
	return family;
}

QFont DialogFont(const afxres::Dialog &dialog)
{
	const bool own = (dialog.style & DS_SETFONT) && dialog.face && dialog.pointSize > 0;
	QFont font(ResolveFace(own ? QString::fromUtf8(dialog.face) : QString("MS Shell Dlg")));
	font.setPixelSize(MulDiv(own ? dialog.pointSize : 9, 96, 72));
	font.setWeight(QFont::Normal);
	font.setItalic(false);
	return font;
}

DialogUnits DialogUnits::Of(const QFont &font)
{
	const QFontMetrics metrics(font);
	const int width = metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
	return DialogUnits{(width / 26 + 1) / 2, metrics.height()};
}

int DialogUnits::X(int du) const { return MulDiv(du, baseX, 4); }
int DialogUnits::Y(int du) const { return MulDiv(du, baseY, 8); }

QRect DialogUnits::Rect(int x, int y, int cx, int cy) const { return QRect(X(x), Y(y), X(cx), Y(cy)); }

} // namespace afx_detail
