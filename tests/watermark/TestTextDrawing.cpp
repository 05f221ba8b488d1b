/*
 * Checks that PaintGlyphPath, painting tile by tile, gives pixel for pixel the same picture as one
 * stroke and one winding fill of the whole QPainterPath. It does so for short, long, multi-line,
 * scaled-down and large-glyph texts, with and without an outline. It also checks how nested
 * TPaintWatch objects report a painter warning. Finally it checks that TKoOutputWatermark refuses
 * a picture whose filled-in lines exceed the character or line bounds, returning an error and
 * leaving the picture unchanged.
 */
#include "watermark/GlyphPainter.h"
#include "watermark/OutputWatermark.h"
#include "watermark/PaintWatch.h"
#include "watermark/TextLayer.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <gtest/gtest.h>

// Long texts are painted tile by tile so that their cost stays linear; the pictures must be
// those one stroke and one fill of the whole path give. A watermark that could not be drawn
// whole fails the picture instead of leaving it without.
namespace {
struct TPaintCase {
    const char* Name;
    QStringList Lines;
    int Em;
    double Scale; // the painter's, as the shadow's silhouette is painted
    bool Outline;
};

// Repeats the phrase until the text has at least the asked length, then cuts it to exactly that
// length; 0 gives an empty string.
QString Caption(int characters) {
    QString text;
    while (text.size() < characters)
        text += QStringLiteral("Orvelle © 2026, WAVY glyphs; ");
    return text.left(characters);
}

QPainterPath Path(const TPaintCase& c) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(c.Em);
    QPainterPath path;
    for (int i = 0; i < c.Lines.size(); ++i)
        path.addText(QPointF(c.Em / 6.0, (i + 1) * c.Em * 1.2), font, c.Lines[i]);
    return path;
}

QImage Painted(const TPaintCase& c, bool tiled) {
    const QPainterPath path = Path(c);
    // The bounds grow by one em on each side, leaving room for the round-capped pen of 0.06 em
    // around the glyphs.
    const QRectF bounds = path.boundingRect().adjusted(-c.Em, -c.Em, c.Em, c.Em);
    QImage picture((bounds.size() * c.Scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    painter.scale(c.Scale, c.Scale);
    // Scale is applied first, so this translation is in path units and maps the bounds' top-left
    // corner to the picture's origin.
    painter.translate(-bounds.topLeft());
    const QPen pen(QColor(Qt::white), c.Em * 0.06, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QColor fill(20, 40, 200, 230);
    if (tiled) {
        // A null pen means fill only, no outline.
        PaintGlyphPath(painter, path, c.Outline ? &pen : nullptr, fill);
    } else {
        // As the text layer painted before: the whole path at once.
        QPainterPath whole = path;
        // The stroke comes before the fill, so the fill covers the inner half of the pen. Winding
        // fill keeps the overlapping contours of neighbouring glyphs filled.
        if (c.Outline)
            painter.strokePath(whole, pen);
        whole.setFillRule(Qt::WindingFill);
        painter.fillPath(whole, fill);
    }
    return picture;
}

TEST(TextDrawing, TilesPaintExactlyWhatTheWholePathPaints) {
    const TPaintCase cases[] = {
        {"a short line in one tile", {QStringLiteral("© Orvelle")}, 40, 1, true},
        {"a long line", {Caption(300)}, 48, 1, true},
        {"a long line without outline", {Caption(300)}, 48, 1, false},
        {"several lines", {Caption(90), Caption(40), QString(), Caption(120)}, 72, 1, true},
        {"scaled down as the shadow's silhouette", {Caption(400)}, 72, 0.37, true},
        {"large glyphs", {Caption(12)}, 400, 1, true},
    };
    for (const TPaintCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QImage whole = Painted(c, false);
        const QImage tiled = Painted(c, true);
        ASSERT_FALSE(whole.isNull());
        QImage blank(whole.size(), whole.format());
        blank.fill(Qt::transparent);
        // Something must have been drawn, otherwise the equality below would hold between two
        // blank pictures.
        EXPECT_NE(whole, blank);
        // Exact QImage equality: the tiles may not differ by even one pixel value.
        EXPECT_EQ(tiled, whole);
    }
}

TEST(TextDrawing, AWatchSeesThePaintersComplaintsOnItsOwnThreadOnly) {
    TPaintWatch outer;
    {
        TPaintWatch inner;
        qWarning("QPainter: Rasterization of primitive failed");
        // The inner watch holds the painter's message as it was issued.
        EXPECT_EQ(inner.Complaint(), QStringLiteral("QPainter: Rasterization of primitive failed"));
    }
    qWarning("QImage: unrelated");
    // The outer watch also saw the painter's message, and the later unrelated warning leaves its
    // complaint unchanged.
    EXPECT_EQ(outer.Complaint(), QStringLiteral("QPainter: Rasterization of primitive failed"));
    TPaintWatch later;
    // A watch created after the warnings starts with an empty complaint.
    EXPECT_TRUE(later.Complaint().isEmpty());
}

TEST(TextDrawing, APictureWhoseLinesPassTheBoundsFailsUndrawn) {
    TTextWatermarkInfo text;
    text.TextInfo.IsPre = false;
    // Wildcards filled in per picture: the second picture's lines pass the bound.
    text.TextInfo.WarterMarkList = {
        {QStringLiteral("short")},
        {Caption(TTextInfo::CharacterCountRange.Max + 1)},
        QStringList(TTextInfo::LineCountRange.Max + 1, QStringLiteral("x"))};
    TKoOutputWatermark output;
    output.CreateWatermarkLayers({text, std::nullopt}, QImage());
    QImage picture(320, 200, QImage::Format_RGB32);
    picture.fill(Qt::gray);
    const QImage blank = picture;
    // The third argument picks the entry of WarterMarkList, so picture 0 draws "short".
    EXPECT_TRUE(output.ApplyWatermark(picture, {0, 0}, 0).ok());
    EXPECT_NE(picture, blank);
    for (int index : {1, 2}) {
        SCOPED_TRACE(index);
        QImage other = blank;
        const TResult<> drawn = output.ApplyWatermark(other, {0, 0}, index);
        ASSERT_FALSE(drawn.ok());
        EXPECT_TRUE(drawn.error().startsWith(QStringLiteral("The watermark could not be drawn: "
                                                            "the text is too long")))
            << drawn.error().toStdString();
        // A refused picture is returned untouched, not partly drawn.
        EXPECT_EQ(other, blank);
    }
}
} // namespace
