/*
 * Tests TKoOutputWatermark, which turns a watermark description into an optional image layer and
 * an optional text layer with CreateWatermarkLayers, places them for a picture size, blank-margin
 * fractions and a text index with PlaceLayers, and draws them with ApplyWatermark. The pictures
 * are solid Background images, so InkBounds, the rectangle of pixels that differ from that colour,
 * shows where anything was drawn. The blank scale gives the fraction of each dimension taken by
 * margins, split evenly on both sides, and placement is expected in proportion to the content area
 * that is left. Several tests check against their own arithmetic, a fresh run or a sequential run
 * rather than stored images.
 */
#include "watermark/OutputWatermark.h"

#include "watermark/LayerFixtures.h"
#include "watermark/TextLayer.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace {
constexpr QRgb Background = 0xFF2050A0;

// The format has no alpha, so a drawn watermark shows only as a colour change against Background.
QImage Photo(int width, int height) {
    return SolidImage(width, height, QColor::fromRgb(Background), QImage::Format_RGB32);
}

// Full opacity keeps the drawn colours unblended with the background, which the pixel and ink
// checks below rely on.
TTextWatermarkInfo TextWatermark(const QString& text, TAlignMode anchor, float scale) {
    TTextWatermarkInfo tw;
    tw.TextInfo.Text = {text};
    tw.Align.ModeIdx = anchor;
    tw.Scale = scale;
    tw.Opacity = 100;
    return tw;
}

TImageWatermarkInfo ImageWatermark(const QString& path, TAlignMode anchor, float scale) {
    TImageWatermarkInfo iw;
    iw.ImageFileName = path;
    iw.Align.ModeIdx = anchor;
    iw.Scale = scale;
    iw.Opacity = 100;
    return iw;
}

// Each test gets a LogoFile whose path goes into the image watermark info, and a solid red 200 x
// 100 Logo of ratio 2, which CreateWatermarkLayers receives as the image.
class OutputWatermark : public testing::Test {
protected:
    TPictureFile LogoFile;
    QImage Logo = SolidImage(200, 100, Qt::red, QImage::Format_RGB32);
};

TEST_F(OutputWatermark, NoWatermarkLeavesThePictureAlone) {
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(TWatermarkInfo(), QImage());
    EXPECT_FALSE(output.HasLayers());
    QImage picture = Photo(64, 48);
    const QImage before = picture;
    // An empty watermark still reports success and leaves every pixel as it was.
    EXPECT_TRUE(output.ApplyWatermark(picture, {0, 0}, 0).ok());
    EXPECT_EQ(picture, before);
}

struct Placement {
    double X, Y, Width, Height; // fractions of the content area
};

// Expresses a layer's box relative to the content area, subtracting the area's origin first, so
// boxes at different pixel sizes can be compared.
Placement Fractions(const TKoLayer& layer, QSizeF area, QPointF origin) {
    return {(layer.X() - origin.x()) / area.width(), (layer.Y() - origin.y()) / area.height(),
            layer.Width() / area.width(), layer.Height() / area.height()};
}

// The same job at two output sizes covers the same fraction of the content area.
TEST_F(OutputWatermark, SameFractionAtEverySize) {
    TWatermarkInfo info;
    info.TwmInfo = TextWatermark(QStringLiteral("Orvelle"), amButtomRight, 40);
    info.TwmInfo->Align.OffsetX = -5;
    info.TwmInfo->Align.OffsetY = -5;
    info.IwmInfo = ImageWatermark(LogoFile.Path(), amTopLeft, 25);
    info.IwmInfo->Align.OffsetX = 5;
    info.IwmInfo->Align.OffsetY = 5;
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(info, Logo);
    // A blank x of 0.1 leaves a 5 % margin on each side: at 800 wide, the content area is 720 x
    // 600 starting at x = 40.
    const QPointF blank(0.1, 0);

    std::vector<std::pair<Placement, Placement>> placements;
    std::vector<QRect> logoInk;
    for (int width : {800, 3200}) {
        const QSize size(width, width * 3 / 4);
        const QSizeF area(size.width() * 0.9, size.height());
        const QPointF origin(size.width() * 0.05, 0);
        // The layers are placed here only to read their boxes; ApplyWatermark below draws the same
        // size on its own.
        const TKoLayerManager layers = output.PlaceLayers(size, blank, 0);
        placements.emplace_back(
            Fractions(*layers.LayerObjectAt(output.ImageLayerIndex())->Layer(), area, origin),
            Fractions(*layers.LayerObjectAt(output.TextLayerIndex())->Layer(), area, origin));
        QImage picture = Photo(size.width(), size.height());
        EXPECT_TRUE(output.ApplyWatermark(picture, blank, 0).ok());
        // Only the top-left quarter is searched, where the top-left logo lies and the bottom-right
        // text does not, so the bounds are the logo's.
        const QRect ink = InkBounds(picture.copy(0, 0, width / 2, size.height() / 2), Background);
        logoInk.push_back(ink);
    }
    const auto expectSame = [](const Placement& a, const Placement& b, double tolerance) {
        EXPECT_NEAR(a.X, b.X, tolerance);
        EXPECT_NEAR(a.Y, b.Y, tolerance);
        EXPECT_NEAR(a.Width, b.Width, tolerance);
        EXPECT_NEAR(a.Height, b.Height, tolerance);
    };
    expectSame(placements[0].first, placements[1].first, 1e-6);
    // The image box must match to 1e-6, while the text box may differ by up to 0.005 of the area
    // between the two sizes.
    expectSame(placements[0].second, placements[1].second, 0.005);
    // Bottom-right with an offset of -5 % puts the text's right edge at 1 - 0.05 of the area.
    EXPECT_NEAR(placements[0].second.X + placements[0].second.Width, 0.95, 1e-6);
    // On the pictures too, to the pixel at each size.
    EXPECT_NEAR(logoInk[0].left() * 4, logoInk[1].left(), 4);
    EXPECT_NEAR(logoInk[0].width() * 4, logoInk[1].width(), 4);
    EXPECT_NEAR(logoInk[0].height() * 4, logoInk[1].height(), 4);
}

// Resized into a canvas with margins, a bottom-right watermark sits on the corner of the
// picture content, and nothing is drawn on the margins.
TEST_F(OutputWatermark, BottomRightSitsOnTheContentCorner) {
    TWatermarkInfo info;
    info.IwmInfo = ImageWatermark(LogoFile.Path(), amButtomRight, 30);
    info.TwmInfo = TextWatermark(QStringLiteral("Corner"), amButtomRight, 30);
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(info, Logo);
    const QPointF blank(0, 0.25); // content 800 x 600 at (0, 100)

    // Both layers' far edges must meet the content corner: the right edge at 800 and the bottom at
    // 100 + 600 = 700.
    const TKoLayerManager layers = output.PlaceLayers({800, 800}, blank, 0);
    for (int i = 0; i < layers.Count(); ++i) {
        const TKoLayer& layer = *layers.LayerObjectAt(i)->Layer();
        EXPECT_FLOAT_EQ(layer.X() + layer.Width(), 800);
        EXPECT_FLOAT_EQ(layer.Y() + layer.Height(), 700);
    }

    // Only the logo is drawn next, so its bounds can be given exactly. Ratio 2 exceeds 800 / 600,
    // so 30 % of the width gives 240 x 120, which ends at (800, 700) and starts at (560, 580).
    info.TwmInfo.reset();
    output.CreateWatermarkLayers(info, Logo);
    QImage picture = Photo(800, 800);
    EXPECT_TRUE(output.ApplyWatermark(picture, blank, 0).ok());
    EXPECT_EQ(InkBounds(picture, Background), QRect(560, 580, 240, 120));
}

TEST_F(OutputWatermark, TilesStayInsideTheContentArea) {
    TWatermarkInfo info;
    info.IwmInfo = ImageWatermark(LogoFile.Path(), amCenter, 10);
    info.IwmInfo->Mode = wmTile;
    info.IwmInfo->Gap = 20;
    info.IwmInfo->rotate = 30;
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(info, Logo);
    QImage picture = Photo(400, 300);
    // A blank x of 0.2 makes the content area span x from 40 to 359. The turned tiles must be cut
    // at its edges, and a width above 300 shows that they still fill most of it.
    EXPECT_TRUE(output.ApplyWatermark(picture, {0.2, 0}, 0).ok());
    const QRect ink = InkBounds(picture, Background);
    EXPECT_GE(ink.left(), 40);
    EXPECT_LE(ink.right(), 359);
    EXPECT_GT(ink.width(), 300);
}

// Where the tiles lie, worked out from the tile arithmetic alone: the logo fitted to the scale
// in percent of the content area sits in the top-left corner of a cell the gap in percent
// larger; cells repeat from the picture's corner and the pattern turns clockwise about the
// centre of the content area; nothing lies outside the content area. Pixels within two of a
// tile's edge are left out for smoothing.
TEST_F(OutputWatermark, TilesLieWhereTheCellArithmeticPutsThem) {
    const struct {
        const char* Name;
        float Rotate;
        int Gap;
        QPointF Blank;
    } cases[] = {
        {"upright, gap 100", 0, 100, {0, 0}},
        {"turned 30 degrees, gap 50", 30, 50, {0, 0}},
        {"turned 90 degrees between side margins", 90, 100, {0.2, 0}},
    };
    // Picture size, scale in percent, the width-to-height ratio of the red logo, and the pixels
    // left unchecked along each tile edge.
    constexpr int Width = 400, Height = 300;
    constexpr double Scale = 25, LogoRatio = 2, Margin = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TWatermarkInfo info;
        info.IwmInfo = ImageWatermark(LogoFile.Path(), amCenter, float(Scale));
        info.IwmInfo->Mode = wmTile;
        info.IwmInfo->Gap = c.Gap;
        info.IwmInfo->rotate = c.Rotate;
        TKoOutputWatermark output;
        output.CreateWatermarkLayers(info, Logo);
        QImage picture = Photo(Width, Height);
        EXPECT_TRUE(output.ApplyWatermark(picture, c.Blank, 0).ok());

        // The margins are split evenly, so the third case gets a 320 x 300 area starting at x =
        // 40.
        const QRectF area(Width * c.Blank.x() / 2, Height * c.Blank.y() / 2,
                          Width * (1 - c.Blank.x()), Height * (1 - c.Blank.y()));
        // The tile fits the scale the way a layer does. Ratio 2 exceeds 400 / 300, so the first
        // case gets 25 % of 400, which is 100 x 50, and a gap of 100 doubles it to a 200 x 100
        // cell. The third case gets 80 x 40 in a 160 x 80 cell.
        const double tileW = LogoRatio <= area.width() / area.height()
                                 ? area.height() * Scale / 100 * LogoRatio
                                 : area.width() * Scale / 100;
        const double tileH = tileW / LogoRatio;
        const double cellW = std::round(tileW * (1 + c.Gap / 100.0));
        const double cellH = std::round(tileH * (1 + c.Gap / 100.0));
        const QPointF pivot(area.width() / 2, area.height() / 2);
        // The pattern is shown turned by the rotation, so each pixel is mapped back into the
        // unturned pattern by the opposite angle.
        const double turn = -c.Rotate * M_PI / 180;
        int red = 0, background = 0, wrong = 0;
        QPoint firstWrong;
        for (int y = 0; y < Height; ++y) {
            for (int x = 0; x < Width; ++x) {
                // The point of the unturned pattern that shows at this pixel's centre.
                const QPointF d = QPointF(x + 0.5, y + 0.5) - pivot;
                const double px = pivot.x() + d.x() * std::cos(turn) - d.y() * std::sin(turn);
                const double py = pivot.y() + d.x() * std::sin(turn) + d.y() * std::cos(turn);
                // Position within the cell. Using floor keeps u and v in [0, cellW) and [0, cellH)
                // for points left of or above the picture's corner, where a plain remainder would
                // go negative.
                const double u = px - std::floor(px / cellW) * cellW;
                const double v = py - std::floor(py / cellH) * cellH;
                // Pixels within Margin of a tile or gap boundary are neither inTile nor inGap, and
                // inside the area they are skipped because smoothing blends them.
                const bool inTile =
                    u > Margin && u < tileW - Margin && v > Margin && v < tileH - Margin;
                const bool inGap = (u > tileW + Margin && u < cellW - Margin) ||
                                   (v > tileH + Margin && v < cellH - Margin);
                const bool inArea = area.contains(x + 0.5, y + 0.5);
                // Outside the area every pixel is checked and must be background.
                if (inArea && !inTile && !inGap)
                    continue;
                const bool isRed = inArea && inTile;
                const QRgb expected = isRed ? qRgb(255, 0, 0) : Background;
                const QRgb p = picture.pixel(x, y);
                const int diff = std::max({std::abs(qRed(p) - qRed(expected)),
                                           std::abs(qGreen(p) - qGreen(expected)),
                                           std::abs(qBlue(p) - qBlue(expected))});
                // Any channel off by more than 24 counts as wrong. Only the first wrong pixel is
                // kept for the message, because the post-increment yields 0 just once.
                if (diff > 24 && wrong++ == 0)
                    firstWrong = QPoint(x, y);
                (isRed ? red : background) += 1;
            }
        }
        EXPECT_EQ(wrong, 0) << "first at " << firstWrong.x() << "," << firstWrong.y();
        // Thousands of pixels of each kind must have been checked, so a zero count of wrong pixels
        // means something.
        EXPECT_GT(red, 5000);
        EXPECT_GT(background, 5000);
    }
}

TEST_F(OutputWatermark, EveryPictureShowsItsOwnText) {
    TWatermarkInfo info;
    // With IsPre false, the text for picture i comes from entry i of WarterMarkList, so placing
    // for index 1 yields the second line.
    info.TwmInfo = TextWatermark(QStringLiteral("%name%"), amCenter, 50);
    info.TwmInfo->TextInfo.IsPre = false;
    info.TwmInfo->TextInfo.WarterMarkList = {{QStringLiteral("IIIIII")},
                                             {QStringLiteral("WWWWWW")}};
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(info, QImage());
    EXPECT_EQ(output.PlaceLayers({400, 300}, {0, 0}, 1)
                  .LayerObjectAt(output.TextLayerIndex())
                  ->TextLayer()
                  ->Text(),
              QStringList{QStringLiteral("WWWWWW")});
    QImage first = Photo(400, 300), second = Photo(400, 300);
    EXPECT_TRUE(output.ApplyWatermark(first, {0, 0}, 0).ok());
    EXPECT_TRUE(output.ApplyWatermark(second, {0, 0}, 1).ok());
    // The two entries differ, so the two drawn pictures must differ too.
    EXPECT_NE(first, second);
}

TEST_F(OutputWatermark, UnreadablePictureLeavesOnlyTheText) {
    TWatermarkInfo info;
    info.IwmInfo = ImageWatermark(LogoFile.Path(), amTopLeft, 50);
    info.TwmInfo = TextWatermark(QStringLiteral("Text"), amButtomRight, 30);
    TKoOutputWatermark output;
    // The image info names a file, but an empty QImage is handed in, so only the bottom-right text
    // is expected; its ink lies right of and below the centre of 400 x 300.
    output.CreateWatermarkLayers(info, QImage());
    QImage picture = Photo(400, 300);
    EXPECT_TRUE(output.ApplyWatermark(picture, {0, 0}, 0).ok());
    const QRect ink = InkBounds(picture, Background);
    EXPECT_GT(ink.left(), 200);
    EXPECT_GT(ink.top(), 150);
}

// Nothing is left behind: a second conversion with the text only has the text layer only.
TEST_F(OutputWatermark, RemovingStartsTheNextConversionEmpty) {
    TWatermarkInfo both;
    both.IwmInfo = ImageWatermark(LogoFile.Path(), amTopLeft, 50);
    both.TwmInfo = TextWatermark(QStringLiteral("Text"), amCenter, 30);
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(both, Logo);
    // With both kinds, the image layer sits below the text: the image at 0 and the text at 1.
    EXPECT_EQ(output.ImageLayerIndex(), 0);
    EXPECT_EQ(output.TextLayerIndex(), 1);
    // RemoveWatermarkLayers also resets the indices to -1, so the next creation starts empty.
    output.RemoveWatermarkLayers();
    EXPECT_FALSE(output.HasLayers());
    EXPECT_EQ(output.ImageLayerIndex(), -1);

    TWatermarkInfo textOnly;
    textOnly.TwmInfo = both.TwmInfo;
    output.CreateWatermarkLayers(textOnly, Logo);
    EXPECT_EQ(output.ImageLayerIndex(), -1);
    EXPECT_EQ(output.TextLayerIndex(), 0);
    // The placed manager holds only the text layer and has no current layer object.
    const TKoLayerManager layers = output.PlaceLayers({400, 300}, {0, 0}, 0);
    EXPECT_EQ(layers.Count(), 1);
    EXPECT_EQ(layers.CurrentLayerObject(), nullptr);
}

// Pictures converted at once get exactly what a one-by-one run gives.
TEST_F(OutputWatermark, ConcurrentCallsMatchASequentialRun) {
    TWatermarkInfo info;
    info.IwmInfo = ImageWatermark(LogoFile.Path(), amTopLeft, 20);
    info.IwmInfo->Opacity = 70;
    info.TwmInfo = TextWatermark(QStringLiteral("%name%"), amButtomRight, 40);
    info.TwmInfo->Shadow = TShadowInfo{};
    info.TwmInfo->Rotate = 15;
    info.TwmInfo->TextInfo.IsPre = false;
    for (int i = 0; i < 6; ++i)
        info.TwmInfo->TextInfo.WarterMarkList.push_back({QStringLiteral("picture %1").arg(i)});
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(info, Logo);

    // Each picture has its own size, 300 + 50 i wide and 200, 240 or 280 high, so the concurrent
    // calls need layers placed for different sizes and texts at the same time.
    const auto job = [](int i) { return Photo(300 + 50 * i, 200 + 40 * (i % 3)); };
    std::vector<QImage> sequential, concurrent;
    for (int i = 0; i < 6; ++i) {
        sequential.push_back(job(i));
        // The sequential pass draws every picture in order on one output; each concurrent copy is
        // made by the same job, so both sets start identical.
        EXPECT_TRUE(output.ApplyWatermark(sequential.back(), {0, 0.1}, i).ok());
        concurrent.push_back(job(i));
    }
    std::vector<std::thread> workers;
    for (int t = 0; t < 3; ++t)
        workers.emplace_back([&, t] {
            for (int i = t; i < 6; i += 3)
                EXPECT_TRUE(output.ApplyWatermark(concurrent[std::size_t(i)], {0, 0.1}, i).ok());
        });
    for (std::thread& worker : workers)
        worker.join();
    for (std::size_t i = 0; i < sequential.size(); ++i)
        EXPECT_EQ(sequential[i], concurrent[i]) << "picture " << i;
}

// Layers placed for one picture serve the next one only when it has the same size and lines:
// every picture of a run matches what a fresh run draws on it alone.
TEST_F(OutputWatermark, ReusedLayersMatchAFreshRun) {
    // The pictures below change one thing at a time: indices 0 and 1 carry the same line and 2
    // another, then the size changes, then the margins, and the last picture returns to the first.
    // Each result must equal what a fresh output draws on that picture alone.
    TWatermarkInfo info;
    info.IwmInfo = ImageWatermark(LogoFile.Path(), amTopLeft, 20);
    info.TwmInfo = TextWatermark(QStringLiteral("%name%"), amButtomRight, 40);
    info.TwmInfo->Shadow = TShadowInfo{};
    info.TwmInfo->TextInfo.IsPre = false;
    info.TwmInfo->TextInfo.WarterMarkList = {
        {QStringLiteral("same")}, {QStringLiteral("same")}, {QStringLiteral("other")}};
    const struct {
        const char* Name;
        QSize Size;
        QPointF BlankScale;
        int Index;
    } pictures[] = {
        {"first", {400, 300}, {0, 0}, 0},           {"same size and lines", {400, 300}, {0, 0}, 1},
        {"other lines", {400, 300}, {0, 0}, 2},     {"other size", {500, 300}, {0, 0}, 2},
        {"other margins", {500, 300}, {0.2, 0}, 2}, {"back to the first", {400, 300}, {0, 0}, 0},
    };
    TKoOutputWatermark run;
    run.CreateWatermarkLayers(info, Logo);
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.Name);
        QImage drawn = Photo(p.Size.width(), p.Size.height());
        EXPECT_TRUE(run.ApplyWatermark(drawn, p.BlankScale, p.Index).ok());
        TKoOutputWatermark fresh;
        fresh.CreateWatermarkLayers(info, Logo);
        QImage alone = Photo(p.Size.width(), p.Size.height());
        EXPECT_TRUE(fresh.ApplyWatermark(alone, p.BlankScale, p.Index).ok());
        EXPECT_EQ(drawn, alone);
    }
}

TEST_F(OutputWatermark, SystemShadowColourIsResolvedBeforeTheRun) {
    TWatermarkInfo info;
    info.TwmInfo = TextWatermark(QStringLiteral("Text"), amCenter, 50);
    info.TwmInfo->Shadow = TShadowInfo{};
    // The shadow colour is given as a system colour; after placing, the layer's shadow colour must
    // be a concrete one.
    info.TwmInfo->Shadow->Color = SysColor(8);
    TKoOutputWatermark output;
    output.CreateWatermarkLayers(info, QImage());
    const TKoLayerManager layers = output.PlaceLayers({400, 300}, {0, 0}, 0);
    EXPECT_FALSE(IsSysColor(layers.LayerObjectAt(0)->Layer()->ShadowColor()));
}
} // namespace
