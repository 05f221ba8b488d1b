/*
 * Helpers for building the text layer's fonts. They convert point sizes to pixels at
 * TextSurfaceDpi, map a requested family name to one that is installed, and translate between
 * QFont settings and the fs style bits.
 */
#include "watermark/UnitTextFont.h"

#include <QFontDatabase>
#include <QFontInfo>

#include "core/UnitRound.h"
#include "core/UnitWatermarkInfo.h"

int PointsToPixels(double points) {
    // The pixel size is points times TextSurfaceDpi over 72, rounded by RoundEven.
    return static_cast<int>(RoundEven(static_cast<long double>(points) * TextSurfaceDpi / 72));
}

QString ResolveFontFamily(const QString& name) {
    if (name.trimmed().isEmpty())
        return {};
    if (QFontDatabase::hasFamily(name))
        return name;
    // This is computed once: the family Qt substitutes for a name that matches no installed
    // family.
    static const QString fallback =
        QFontInfo(QFont(QStringLiteral("orvelle-no-such-family"))).family();
    const QString drawn = QFontInfo(QFont(name)).family();
    // The result is empty when the name is blank, or when Qt maps it only to the fallback or to a
    // family the database does not list.
    return drawn != fallback && QFontDatabase::hasFamily(drawn) ? drawn : QString();
}

QFont MakeTextFont(const QString& family, int style, int emPixels) {
    QFont font(family);
    // The size is clamped to at least 1 pixel, so an em of 0 or less still yields a usable font.
    font.setPixelSize(qMax(1, emPixels));
    font.setBold((style & fsBold) != 0);
    font.setItalic((style & fsItalic) != 0);
    font.setUnderline((style & fsUnderline) != 0);
    font.setStrikeOut((style & fsStrikeout) != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(true);
    return font;
}

int FontStyleFlags(const QFont& font) {
    return (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
           (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeout : 0);
}
