/*
 * Turns watermark font settings into QFonts. It converts point sizes to pixels at a fixed dpi,
 * maps names to families the system has, translates style flags to and from QFont, and limits the
 * flags to what a family's faces can draw. FontFaces collects a family's bold/italic combinations,
 * and AvailableFontStyle tests each asked flag against them through Offers.
 */
#include "watermark/TextFont.h"

#include <QFontDatabase>
#include <QFontInfo>

#include "core/Round.h"
#include "core/WatermarkInfo.h"

#include <algorithm>

namespace {
constexpr int FaceFlags = fsBold | fsItalic;
constexpr int StyleFlags[] = {fsBold, fsItalic, fsUnderline, fsStrikeout};

// A face draws a style when the style only adds to it: the lines are drawn over any face, and
// bold and italic are made from the lighter or upright face.
bool Offers(const QList<int>& faces, int style) {
    // Example: faces {fsBold} do not offer style 0, since fsBold & ~0 is nonzero, but they do
    // offer fsBold. Underline and strikeout never affect the test.
    return std::any_of(faces.begin(), faces.end(),
                       [style](int face) { return (face & ~style & FaceFlags) == 0; });
}
} // namespace

int PointsToPixels(double points) {
    // Example: 12 points × 96 / 72 gives 16 pixels.
    return static_cast<int>(RoundEven(static_cast<long double>(points) * TextSurfaceDpi / 72));
}

QString ResolveFontFamily(const QString& name) {
    if (name.trimmed().isEmpty())
        return {};
    if (QFontDatabase::hasFamily(name))
        return name;
    // The family drawn for a name no system has is taken as the default face, computed once.
    static const QString fallback =
        QFontInfo(QFont(QStringLiteral("orvelle-no-such-family"))).family();
    const QString drawn = QFontInfo(QFont(name)).family();
    // A result equal to that default means the name fell back rather than being substituted.
    return drawn != fallback && QFontDatabase::hasFamily(drawn) ? drawn : QString();
}

QFont MakeTextFont(const QString& family, int style, int emPixels) {
    QFont font(family);
    // The size is kept at 1 pixel or more, since a pixel size must be positive.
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

QList<int> FontFaces(const QString& family) {
    QList<int> faces;
    for (const QString& style : QFontDatabase::styles(family)) {
        const int face = (QFontDatabase::bold(family, style) ? fsBold : 0) |
                         (QFontDatabase::italic(family, style) ? fsItalic : 0);
        if (!faces.contains(face))
            faces << face;
    }
    return faces;
}

int AvailableFontStyle(const QList<int>& faces, int asked) {
    // Faces unknown: the family is drawn as it comes.
    if (faces.isEmpty())
        return asked;
    int style = 0;
    if (!Offers(faces, style))
        style = Offers(faces, fsBold) ? fsBold : Offers(faces, fsItalic) ? fsItalic : faces.first();
    for (const int flag : StyleFlags) {
        if ((asked & flag) != 0 && Offers(faces, style | flag))
            style |= flag;
    }
    return style;
}
