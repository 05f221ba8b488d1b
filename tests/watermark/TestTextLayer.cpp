/*
 * Tests TKoTextLayer, which turns a TTextInfo or single setter calls into a text picture (Bmp) and
 * a shadow picture (ShadowBmp). Along the way it fixes the font, em, pen width and aspect ratio.
 * The tests feed the layer through UpdateTextInfo, UpdateShadowInfo or setters, then measure the
 * pictures. Lines builds a record, LineInk splits a picture into per-line ink rectangles for the
 * alignment checks, and InkOnTheEdge detects clipping.
 */
#include "watermark/TextLayer.h"

#include "watermark/LayerFixtures.h"
#include "watermark/ShadowBlur.h"
#include "watermark/TextFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <gtest/gtest.h>

namespace {
// Only the text and alignment are set; every other field keeps its default.
TTextInfo Lines(const QStringList& lines, TStringAlign align = saLeft) {
    TTextInfo info;
    info.Text = lines;
    info.FontAlign = align;
    return info;
}

// The ink columns of each horizontal band of the picture, one band per line.
std::vector<QRect> LineInk(const QImage& picture, int lines) {
    std::vector<QRect> ink;
    // Integer division: with 3 lines in 250 rows, each band is 83 rows and the last row is never
    // read.
    const int band = picture.height() / lines;
    for (int i = 0; i < lines; ++i)
        ink.push_back(AlphaBounds(picture.copy(0, i * band, picture.width(), band), 128));
    return ink;
}

TEST(TextFont, ArialIsDrawnInItsMetricTwin) {
    EXPECT_EQ(ResolveFontFamily(QStringLiteral("Arial")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(ResolveFontFamily(QStringLiteral("Liberation Serif")),
              QStringLiteral("Liberation Serif"));
    // An unknown family resolves to an empty name.
    EXPECT_TRUE(ResolveFontFamily(QStringLiteral("No Such Family Anywhere")).isEmpty());
    // Points at 96 pixels per inch: 24 × 96 / 72 = 32, and 256 × 96 / 72 = 341.3, giving 341.
    EXPECT_EQ(PointsToPixels(24), 32);
    EXPECT_EQ(PointsToPixels(256), 341);
}

TEST(TextLayer, UnknownFamilyKeepsTheFont) {
    TKoTextLayer layer;
    TTextInfo info = Lines({QStringLiteral("Text")});
    info.FontName = QStringLiteral("Liberation Serif");
    info.FontStyle = fsBold;
    layer.UpdateTextInfo(info);
    info.FontName = QStringLiteral("No Such Family Anywhere");
    info.FontStyle = fsItalic;
    layer.UpdateTextInfo(info);
    // An unknown family leaves the whole font alone, including its bold and not-italic style from
    // the earlier update.
    EXPECT_EQ(layer.Font().family(), QStringLiteral("Liberation Serif"));
    EXPECT_TRUE(layer.Font().bold());
    EXPECT_FALSE(layer.Font().italic());
    // The em stays at 72 pixels.
    EXPECT_EQ(layer.FontEm(), 72);
}

// The em follows the box height per line, from 24 points up, without an upper bound.
TEST(TextLayer, RefitsTheFontToTheBox) {
    struct Case {
        float BoxHeight;
        int Lines;
        int EmPixels;
    };
    // The box height per line is read as points, with 24 points as the floor. A box of 10 gives 24
    // pt = 32 px, 90 / 2 = 45 pt = 60 px, 61 / 2 = 30.5 pt gives 40 px, and 4000 pt gives 5333 px.
    for (const Case& c : {Case{10, 1, 32}, Case{1000, 2, 667}, Case{90, 2, 60}, Case{61, 2, 40},
                          Case{4000, 1, 5333}}) {
        SCOPED_TRACE(testing::Message() << c.BoxHeight << " / " << c.Lines);
        TKoTextLayer layer;
        // A thumb of 16384 keeps the picture bound from shrinking even the 5333-pixel em.
        layer.SetThumbSize(16384, 16384);
        layer.SetAspectRatio(false);
        layer.SetHeight(c.BoxHeight);
        layer.SetText(QStringList(c.Lines, QStringLiteral("Text")));
        EXPECT_EQ(layer.FontEm(), c.EmPixels);
        // Setting a font afterwards keeps the box-derived em rather than the font's 12 points, and
        // maps Arial to its metric twin.
        layer.SetFont(QFont(QStringLiteral("Arial"), 12));
        EXPECT_EQ(layer.FontEm(), c.EmPixels);
        EXPECT_EQ(layer.Font().family(), QStringLiteral("Liberation Sans"));
    }
}

// Every added line adds one em plus the spacing above it; the pen is thickness percent of
// the stroke unit, 0.4 advances of "a".
TEST(TextLayer, BlockGrowsByOneEmPerLine) {
    TKoTextLayer one, two;
    TTextInfo info = Lines({QStringLiteral("Text")});
    info.EdgeThickness = 50;
    one.UpdateTextInfo(info);
    info.Text.append(QStringLiteral("Text"));
    two.UpdateTextInfo(info);
    const qreal stroke = 0.4 * QFontMetricsF(one.Font()).horizontalAdvance(QStringLiteral("a"));
    // Thickness 50 makes the pen half a stroke unit.
    EXPECT_NEAR(one.PenWidth(), stroke * 0.5, 0.05);
    EXPECT_NEAR(one.EdgeHeight(), 0.4 * stroke, 0.02);
    // The second line adds the 72-pixel em plus the edge height of 0.4 stroke units as spacing.
    EXPECT_NEAR(two.Bmp().height() - one.Bmp().height(), 72 + 0.4 * stroke, 1);
    EXPECT_EQ(two.Bmp().width(), one.Bmp().width());
    EXPECT_FLOAT_EQ(one.Ratio(), float(one.Bmp().width()) / float(one.Bmp().height()));
}

TEST(TextLayer, AlignsLinesInThePictureAndTheShadow) {
    struct Case {
        const char* Name;
        TStringAlign Align;
    };
    const QStringList lines{QStringLiteral("I"), QStringLiteral("IIIII"), QStringLiteral("III")};
    for (const Case& c : {Case{"Left", saLeft}, Case{"Centre", saCenter}, Case{"Right", saRight}}) {
        SCOPED_TRACE(c.Name);
        TKoTextLayer layer;
        // The fourth value is the blur radius; 0 keeps the shadow unblurred here.
        layer.UpdateShadowInfo(TShadowInfo{45, 5, 85, 0, clBlack});
        layer.UpdateTextInfo(Lines(lines, c.Align));
        for (const QImage* picture : {&layer.Bmp(), &layer.ShadowBmp()}) {
            const std::vector<QRect> ink = LineInk(*picture, 3);
            // The shadow is drawn at another size than the picture, so it is given one more pixel
            // of tolerance.
            const int tolerance = picture == &layer.Bmp() ? 1 : 2;
            // The left end, the right end or twice the middle of a line's ink.
            const auto anchor = [&](const QRect& r) {
                // For centred text, left plus right stands for twice the middle, which avoids
                // halving and its rounding.
                return c.Align == saLeft    ? r.left()
                       : c.Align == saRight ? r.right()
                                            : r.left() + r.right();
            };
            for (const QRect& line : ink)
                EXPECT_NEAR(anchor(line), anchor(ink[0]), tolerance);
        }
    }
}

TEST(TextLayer, EdgeOffRemovesTheOutlineFromPictureAndShadow) {
    const auto whitePixels = [](const QImage& picture) {
        int count = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                count += picture.pixel(x, y) == 0xFFFFFFFFu;
        return count;
    };
    const auto shadowCover = [](const QImage& shadow) {
        long long sum = 0;
        for (int y = 0; y < shadow.height(); ++y)
            for (int x = 0; x < shadow.width(); ++x)
                sum += qAlpha(shadow.pixel(x, y));
        return sum;
    };
    TKoTextLayer layer;
    layer.UpdateShadowInfo(TShadowInfo{45, 5, 85, 1, clBlack});
    TTextInfo info = Lines({QStringLiteral("Edge")});
    info.EdgeThickness = 60;
    layer.UpdateTextInfo(info);
    const int outlined = whitePixels(layer.Bmp());
    const long long outlinedShadow = shadowCover(layer.ShadowBmp());
    layer.SetEdgeEnable(false);
    EXPECT_GT(outlined, 100);
    EXPECT_EQ(whitePixels(layer.Bmp()), 0);
    // The outline is part of the shadow's silhouette, so removing it must cut the shadow's total
    // alpha by more than a tenth.
    EXPECT_LT(shadowCover(layer.ShadowBmp()), outlinedShadow * 9 / 10);
}

TEST(TextLayer, ShadowIsTwoHundredPixelsWideInItsOwnColour) {
    TKoTextLayer layer;
    layer.UpdateShadowInfo(TShadowInfo{45, 5, 85, 4, RgbToColor(10, 200, 30)});
    layer.UpdateTextInfo(Lines({QStringLiteral("Shadow"), QStringLiteral("two lines")}));
    const QImage shadow = layer.ShadowBmp().convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(shadow.isNull());
    // Plus the blur's reach and a pixel on either side.
    const int room = 2 * (TKoTextShadowPRoc::Kernel(4).Reach + 1);
    EXPECT_EQ(shadow.width() - room, 200);
    // The shadow keeps the picture's aspect ratio, within one pixel.
    EXPECT_NEAR(shadow.height() - room, 200.0 * layer.Bmp().height() / layer.Bmp().width(), 1);
    int strongest = 0;
    for (int y = 0; y < shadow.height(); ++y) {
        for (int x = 0; x < shadow.width(); ++x) {
            const QRgb p = shadow.pixel(x, y);
            strongest = std::max(strongest, qAlpha(p));
            // Only clearly visible pixels are checked for the shadow's own colour, within 2 per
            // channel.
            if (qAlpha(p) > 64) {
                ASSERT_NEAR(qRed(p), 10, 2) << x << "," << y;
                ASSERT_NEAR(qGreen(p), 200, 2) << x << "," << y;
                ASSERT_NEAR(qBlue(p), 30, 2) << x << "," << y;
            }
        }
    }
    // A blur of 4 still leaves a strong core.
    EXPECT_GT(strongest, 200);
    layer.UpdateShadowInfo(std::nullopt);
    // A missing shadow record switches the shadow off.
    EXPECT_FALSE(layer.ShadowEnable());
}

TEST(TextLayer, PictureReachingTheBoundIsReducedButNotBelowHalfTheBox) {
    TKoTextLayer layer;
    layer.SetThumbSize(200, 200);
    layer.SetAspectRatio(false);
    layer.SetHeight(20);
    layer.UpdateTextInfo(Lines({QStringLiteral("Watermark")}));
    // A 20-high box already asks for a picture wider than the thumb, so the width stops at the
    // bound of 200.
    EXPECT_EQ(layer.Bmp().width(), 200);
    const float ratio = layer.Ratio();

    layer.SetHeight(300);
    layer.SetPenThickness(40);
    // The thick pen and the taller box would pass the bound again; the picture is reduced, but
    // only down to half the 300 box, 150 rows, keeping its ratio within 0.1.
    EXPECT_EQ(layer.Bmp().height(), 150);
    EXPECT_NEAR(layer.Ratio(), ratio, 0.1);
}

// Whether any pixel of the picture's outermost ring has ink: then something reached the edge
// and was cut there.
bool InkOnTheEdge(const QImage& picture) {
    // The top and bottom rows are checked first, then the left and right columns.
    for (int x = 0; x < picture.width(); ++x)
        if (qAlpha(picture.pixel(x, 0)) || qAlpha(picture.pixel(x, picture.height() - 1)))
            return true;
    for (int y = 0; y < picture.height(); ++y)
        if (qAlpha(picture.pixel(0, y)) || qAlpha(picture.pixel(picture.width() - 1, y)))
            return true;
    return false;
}

// Descenders, slants, thick outlines and heavy blurs stay inside the pictures of the layer.
TEST(TextLayer, NoGlyphOutlineOrShadowIsCutByItsPicture) {
    const struct {
        const char* Name;
        QStringList Lines;
        float Thickness;
        int Style;
        float Blur;
    } cases[] = {
        {"DescendersThickOutline", {QStringLiteral("gjpqy")}, 100, 0, 0},
        {"TwoLinesThickOutline", {QStringLiteral("Ag"), QStringLiteral("jy")}, 100, fsBold, 1},
        {"ItalicSlant", {QStringLiteral("fff")}, 40, fsItalic | fsBold, 0},
        {"HeavyBlur", {QStringLiteral("Blur")}, 40, 0, 10},
        {"HeaviestBlur", {QStringLiteral("Blur"), QStringLiteral("gg")}, 100, 0, 100},
        {"CentredThin", {QStringLiteral("ÅÉ"), QStringLiteral("yyy")}, 0, 0, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TKoTextLayer layer;
        layer.UpdateShadowInfo(TShadowInfo{45, 5, 85, c.Blur, clBlack});
        TTextInfo info = Lines(c.Lines, saCenter);
        // The edge is enabled only for a positive thickness, so CentredThin has no outline.
        info.EdgeEnable = c.Thickness > 0;
        info.EdgeThickness = c.Thickness;
        info.FontStyle = c.Style;
        layer.UpdateTextInfo(info);
        ASSERT_FALSE(layer.Bmp().isNull());
        EXPECT_FALSE(InkOnTheEdge(layer.Bmp()));
        ASSERT_FALSE(layer.ShadowBmp().isNull());
        EXPECT_FALSE(InkOnTheEdge(layer.ShadowBmp()));
    }
}

// The blurred shadow keeps fading beyond the box the text is drawn into, instead of ending
// on its rectangle.
TEST(TextLayer, AHeavyShadowIsDrawnBeyondTheBox) {
    TKoTextLayer layer;
    layer.UpdateShadowInfo(TShadowInfo{0, 0, 100, 30, clBlack});
    layer.UpdateTextInfo(Lines({QStringLiteral("Shadow")}));
    layer.SetOpacity(0);
    layer.SetWidth(200);
    // The box spans x 100 to 300, so columns 99 and 301 lie just outside it.
    layer.Move(100.0f, 100.0f);
    QImage surface = SolidImage(400, 200 + int(layer.Height()), Qt::transparent);
    {
        QPainter painter(&surface);
        layer.Render(painter, QPointF(0, 0));
    }
    const int middle = 100 + int(layer.Height() / 2);
    EXPECT_GT(qAlpha(surface.pixel(99, middle)), 0);
    EXPECT_GT(qAlpha(surface.pixel(301, middle)), 0);
    // Alpha outside the box must be lower than inside, showing a fade rather than a cut.
    EXPECT_LT(qAlpha(surface.pixel(99, middle)), qAlpha(surface.pixel(110, middle)));
}

// A large text is drawn at least at its size in the box, then reduced, never enlarged, so
// its edges are as sharp as a small text's.
TEST(TextLayer, LargeTextIsNeverEnlargedIntoItsBox) {
    for (float boxHeight : {100.0f, 400.0f, 1500.0f, 4000.0f}) {
        SCOPED_TRACE(boxHeight);
        TKoTextLayer layer;
        layer.SetThumbSize(16384, 16384);
        layer.SetAspectRatio(false);
        layer.SetHeight(boxHeight);
        layer.SetText({QStringLiteral("Large")});
        // The picture is drawn at least as tall as the box, so painting only ever scales it down.
        EXPECT_GE(layer.Bmp().height(), boxHeight);
    }
    // Far beyond the bound the text is drawn within it, not first at a size no memory holds.
    TKoTextLayer huge;
    huge.SetThumbSize(16384, 16384);
    huge.SetAspectRatio(false);
    huge.SetHeight(200000);
    huge.SetText({QStringLiteral("A text far larger than any picture")});
    ASSERT_FALSE(huge.Bmp().isNull());
    // A 200000-high box is drawn within the 16384 bound yet above half of it.
    EXPECT_LE(huge.Bmp().width(), 16384);
    EXPECT_GT(huge.Bmp().width(), 8192);
}

TEST(TextLayer, EmptyLinesGiveNoPicture) {
    TKoTextLayer layer;
    layer.UpdateShadowInfo(TShadowInfo{});
    layer.UpdateTextInfo(Lines({QStringLiteral("Text")}));
    ASSERT_FALSE(layer.Bmp().isNull());
    layer.UpdateTextInfo(Lines({QString(), QString()}));
    // Two empty lines leave no picture and no shadow.
    EXPECT_TRUE(layer.Bmp().isNull());
    EXPECT_TRUE(layer.ShadowBmp().isNull());
    // A record without lines changes nothing at all.
    layer.SetText({QStringLiteral("Text")});
    layer.UpdateTextInfo(Lines({}));
    // An empty list keeps the previous text.
    EXPECT_EQ(layer.Text(), QStringList{QStringLiteral("Text")});
}

TEST(TextLayer, ConversionDrawsTheLinesOfItsImage) {
    TTextInfo info = Lines({QStringLiteral("%name%")});
    info.IsPre = false;
    info.WarterMarkList = {{QStringLiteral("first.jpg")}, {QStringLiteral("second.jpg")}};
    struct Case {
        int Count;
        bool IsPre;
        QStringList Expected;
    };
    // With IsPre false, Count picks the entry of WarterMarkList. Count 5 is past the two entries
    // and gives no lines and no picture, while IsPre true keeps the wildcard text as written.
    for (const Case& c : {Case{1, false, {QStringLiteral("second.jpg")}},
                          Case{0, false, {QStringLiteral("first.jpg")}},
                          Case{1, true, {QStringLiteral("%name%")}}, Case{5, false, {}}}) {
        SCOPED_TRACE(c.Count);
        TKoTextLayer layer;
        info.Count = c.Count;
        info.IsPre = c.IsPre;
        layer.UpdateTextInfo(info);
        EXPECT_EQ(layer.Text(), c.Expected);
        EXPECT_EQ(layer.Bmp().isNull(), c.Expected.isEmpty());
    }
}

TEST(TextLayer, FillsWithTheFontColourOverTheEdgeColour) {
    TKoTextLayer layer;
    TTextInfo info = Lines({QStringLiteral("HO")});
    info.FontColor = 0xFF123456;
    info.EdgeColor = 0xFFABCDEF;
    layer.UpdateTextInfo(info);
    // The fill takes the font colour and the pen the edge colour.
    EXPECT_EQ(layer.BrushColor(), 0xFF123456u);
    EXPECT_EQ(layer.PenColor(), 0xFFABCDEFu);
    int fill = 0, edge = 0;
    for (int y = 0; y < layer.Bmp().height(); ++y) {
        for (int x = 0; x < layer.Bmp().width(); ++x) {
            fill += layer.Bmp().pixel(x, y) == 0xFF123456u;
            edge += layer.Bmp().pixel(x, y) == 0xFFABCDEFu;
        }
    }
    // Both colours appear on more than 100 pixels: the fill over the inner part and the edge
    // around it.
    EXPECT_GT(fill, 100);
    EXPECT_GT(edge, 100);
}
} // namespace
