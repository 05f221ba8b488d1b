/*
 * Tests the image operations on libvips pictures: resampling to an exact size with each filter,
 * placing a picture on a larger canvas, the resize rules of TKoResizeManager, borders in pixels
 * and percent, and rotation. Pictures are built with SolidPicture and WithRect from known values,
 * so checks compare exact pixels, sizes, band counts and formats. ResampleImage scales, then
 * ResizeImage adds the centre rule's canvas; tests that need both call them in that order, with
 * ApplyBorder between them when a border is used.
 */
#include "geometry/BorderManager.h"
#include "geometry/ImageOps.h"
#include "geometry/ResizeManager.h"

#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <set>

using vips::VImage;

namespace {
const std::vector<double> Red{255, 0, 0};
const std::vector<double> Blue{0, 0, 255};
const std::vector<double> White{255, 255, 255};

QSize SizeOf(const VImage& image) {
    return {image.width(), image.height()};
}

// A by-size resize; the filter defaults to bilinear and the background to white.
TResizeInfo BySize(float w, float h, std::uint8_t rule, int filter = rfBilinear,
                   TColor background = clWhite) {
    TBySizeInfo size;
    size.Width = w;
    size.Height = h;
    size.Rule = rule;
    size.Filter = filter;
    size.Background = background;
    return {rtBySize, size, 0, 0};
}

// Every pixel of the picture equals `pixel`.
void ExpectUniform(const VImage& image, const std::vector<double>& pixel) {
    for (int band = 0; band < image.bands(); ++band) {
        const VImage b = image.extract_band(band);
        // Equal minimum and maximum of a band mean every pixel holds that value; pixel needs at
        // least as many entries as the picture has bands.
        EXPECT_EQ(b.min(), pixel[band]) << "band " << band;
        EXPECT_EQ(b.max(), pixel[band]) << "band " << band;
    }
}

// For every size and filter the result has exactly the asked size, stays 8-bit and stays pure red,
// so no filter rounds a dimension off or darkens the edges. The sizes cover enlarging, shrinking,
// unequal factors and extremes such as 3 x 7 to 100 x 1.
TEST(Resample, GivesExactlyTheSizeWithEveryFilter) {
    const struct {
        QSize From;
        QSize To;
    } sizes[] = {{{1920, 1080}, {1023, 575}}, {{100, 75}, {106, 79}}, {{45, 47}, {22, 24}},
                 {{64, 48}, {161, 121}},      {{300, 200}, {91, 37}}, {{3, 7}, {100, 1}},
                 {{600, 400}, {7, 5}},        {{40, 40}, {0, 0}}};
    for (const auto& s : sizes) {
        for (int filter : {rfNearest, rfBilinear, rfBicubic}) {
            SCOPED_TRACE(testing::Message()
                         << s.From.width() << "x" << s.From.height() << " to " << s.To.width()
                         << "x" << s.To.height() << " filter " << filter);
            const VImage out =
                ResampleTo(SolidPicture(s.From.width(), s.From.height(), Red), s.To, filter);
            // A zero size is raised to one pixel each way: 40 x 40 to 0 x 0 gives 1 x 1.
            EXPECT_EQ(SizeOf(out), s.To.expandedTo(QSize(1, 1)));
            EXPECT_EQ(out.format(), VIPS_FORMAT_UCHAR);
            ExpectUniform(out, Red);
        }
    }
}

TEST(Resample, NearestKeepsHardEdges) {
    VImage board = SolidPicture(8, 8, {0});
    // White 2 x 2 squares on every other pair of rows, starting at x = 0 on rows 0 and 4 and at x
    // = 2 on rows 2 and 6, so they form a checkerboard.
    for (int y = 0; y < 8; y += 2)
        for (int x = (y / 2 % 2) * 2; x < 8; x += 4)
            board = WithRect(board, x, y, 2, 2, {255});
    for (QSize to : {QSize(12, 12), QSize(3, 5), QSize(20, 4)}) {
        const VImage out = ResampleTo(board, to, rfNearest);
        std::set<double> values;
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                values.insert(PixelAt(out, x, y)[0]);
        // At any size nearest sampling makes no value between black and white.
        EXPECT_EQ(values, (std::set<double>{0, 255}));
    }
    const VImage doubled = ResampleTo(board, {16, 16}, rfNearest);
    // Doubling maps output column i to source column i / 2.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(PixelAt(doubled, i, 0)[0], PixelAt(board, i / 2, 0)[0]) << i;
}

TEST(Resample, SmoothFiltersBlendAnEdge) {
    // An 8 x 4 picture, black on the left half and white on the right.
    const VImage edge = WithRect(SolidPicture(8, 4, {0}), 4, 0, 4, 4, {255});
    for (int filter : {rfBilinear, rfBicubic}) {
        // Halving keeps the outer columns pure, while enlarging to 32 columns gives column 15,
        // beside the edge, a blended value.
        const VImage out = ResampleTo(edge, {4, 2}, filter);
        EXPECT_EQ(PixelAt(out, 0, 0)[0], 0);
        EXPECT_EQ(PixelAt(out, 3, 0)[0], 255);
        const VImage up = ResampleTo(edge, {32, 4}, filter);
        const double mid = PixelAt(up, 15, 0)[0];
        EXPECT_GT(mid, 0);
        EXPECT_LT(mid, 255);
    }
}

TEST(Resample, AlphaIsScaledPremultiplied) {
    // Opaque red beside fully transparent green: the blended edge takes no green.
    const VImage picture =
        WithRect(SolidPicture(8, 4, {255, 0, 0, 255}), 4, 0, 4, 4, {0, 255, 0, 0});
    for (QSize to : {QSize(3, 2), QSize(13, 4)}) {
        const VImage out = ResampleTo(picture, to, rfBilinear);
        ASSERT_EQ(out.bands(), 4);
        bool sawPartial = false;
        for (int x = 0; x < out.width(); ++x) {
            const std::vector<double> p = PixelAt(out, x, 0);
            // Only partly transparent pixels sit on the blend; premultiplied scaling keeps them
            // pure red because the green had alpha 0.
            if (p[3] > 0 && p[3] < 255) {
                sawPartial = true;
                EXPECT_EQ(p[0], 255) << x;
                EXPECT_EQ(p[1], 0) << x;
            }
        }
        // Each size must give at least one blended pixel, or the checks above would test nothing.
        EXPECT_TRUE(sawPartial);
    }
}

TEST(Canvas, CentresThePictureOnTheFill) {
    // A 4 x 2 picture centred on 9 x 7 starts at (2, 2), since both 2.5 offsets go down, so red
    // covers columns 2 to 5 and rows 2 to 3.
    const VImage out = ChangeCanvas(SolidPicture(4, 2, Red), {9, 7}, CentredOffset({4, 2}, {9, 7}),
                                    RgbToColor(0, 0, 255));
    EXPECT_EQ(SizeOf(out), QSize(9, 7));
    EXPECT_EQ(PixelAt(out, 1, 2), Blue);
    EXPECT_EQ(PixelAt(out, 2, 2), Red);
    EXPECT_EQ(PixelAt(out, 5, 3), Red);
    EXPECT_EQ(PixelAt(out, 6, 3), Blue);
    EXPECT_EQ(PixelAt(out, 2, 1), Blue);
    EXPECT_EQ(PixelAt(out, 2, 4), Blue);
    EXPECT_EQ(PixelAt(out, 2, 5), Blue);
    // (1024 - 1365) / 2 is -170.5 and gives -171: a picture wider than the canvas gets a negative
    // offset rounded downward.
    EXPECT_EQ(CentredOffset({1365, 768}, {1024, 768}), QPoint(-171, 0));
}

// The new area takes the fill colour at full alpha while the picture keeps its alpha 0. A one-band
// gray picture stays one band on white fill but becomes three bands on a coloured fill, its gray
// copied into each.
TEST(Canvas, NewAreaIsOpaqueAndGrayTakesColour) {
    const VImage clear =
        ChangeCanvas(SolidPicture(2, 2, {10, 20, 30, 0}), {4, 4}, {1, 1}, RgbToColor(1, 2, 3));
    EXPECT_EQ(PixelAt(clear, 0, 0), (std::vector<double>{1, 2, 3, 255}));
    EXPECT_EQ(PixelAt(clear, 1, 1), (std::vector<double>{10, 20, 30, 0}));

    const VImage gray = ChangeCanvas(SolidPicture(2, 2, {90}), {4, 2}, {0, 0}, clWhite);
    EXPECT_EQ(gray.bands(), 1);
    EXPECT_EQ(PixelAt(gray, 3, 0)[0], 255);
    const VImage tinted =
        ChangeCanvas(SolidPicture(2, 2, {90}), {4, 2}, {0, 0}, RgbToColor(255, 0, 0));
    EXPECT_EQ(tinted.bands(), 3);
    EXPECT_EQ(PixelAt(tinted, 0, 0), (std::vector<double>{90, 90, 90}));
    EXPECT_EQ(PixelAt(tinted, 3, 0), Red);
}

// Crop scales 1920 x 1080 to cover 1024 x 768, then cuts the overflow.
TEST(ResampleImage, CropCutsTheCoverSizeToTheBox) {
    const TResizeInfo crop = BySize(1024, 768, srCrop);
    VImage image = SolidPicture(1920, 1080, Red);
    TKoResizeManager::ResampleImage(&crop, image);
    EXPECT_EQ(SizeOf(image), QSize(1024, 768));
    ExpectUniform(image, Red);
}

// Ordinary camera proportions into common boxes: the picture covers the whole output, with
// no column or row of fill, whatever the background.
TEST(ResampleImage, CropAndCenterLeaveNoStripOfFill) {
    const struct {
        QSize Source;
        QSize Box;
        std::uint8_t Rule;
    } cases[] = {
        {{2592, 1944}, {1024, 768}, srCrop},   {{2592, 1944}, {1024, 768}, srCenter},
        {{3264, 2448}, {800, 600}, srCrop},    {{3264, 2448}, {800, 600}, srCenter},
        {{1000, 750}, {800, 800}, srCrop},     {{300, 300}, {100, 100}, srCenter},
        {{1920, 1080}, {1280, 720}, srCenter}, {{3000, 4000}, {1024, 768}, srCrop},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.Source.width() << "x" << c.Source.height() << " into " << c.Box.width()
                     << "x" << c.Box.height() << " rule " << int(c.Rule));
        const TResizeInfo info =
            BySize(c.Box.width(), c.Box.height(), c.Rule, rfBilinear, RgbToColor(0, 0, 255));
        VImage image = SolidPicture(c.Source.width(), c.Source.height(), Red);
        // The blue background makes any strip of fill show up in ExpectUniform.
        TKoResizeManager::ResampleImage(&info, image);
        TKoResizeManager::ResizeImage(&info, nullptr, c.Source, image);
        EXPECT_EQ(SizeOf(image), c.Box);
        ExpectUniform(image, Red);
    }
}

// No scaling is needed at 1000 wide, yet the 50 extra rows are cut, 25 from each end: the blue
// band in the top 25 rows goes, so the result is all red.
TEST(ResampleImage, CropCutsEvenWhenNoScalingIsNeeded) {
    const TResizeInfo crop = BySize(1000, 700, srCrop);
    VImage image = WithRect(SolidPicture(1000, 750, Red), 0, 0, 1000, 25, Blue);
    TKoResizeManager::ResampleImage(&crop, image);
    EXPECT_EQ(SizeOf(image), QSize(1000, 700));
    ExpectUniform(image, Red);
}

// From 1920 x 1080 into 1024 x 768, fit and centre give 1024 x 576 (centre's canvas comes only
// from ResizeImage), stretch and crop give the box, 50 % halves each side, a default TResizeInfo
// keeps the size and a null one leaves the picture untouched.
TEST(ResampleImage, SizesOfEveryRule) {
    const struct {
        const char* Name;
        TResizeInfo Info;
        QSize Result;
    } cases[] = {
        {"Fit", BySize(1024, 768, srFit), {1024, 576}},
        {"Stretch", BySize(1024, 768, srStretch), {1024, 768}},
        {"Center", BySize(1024, 768, srCenter), {1024, 576}},
        {"Crop", BySize(1024, 768, srCrop), {1024, 768}},
        {"Percent", {rtByPercent, TByPercentInfo{50, rfNearest}, 0, 0}, {960, 540}},
        {"OriginalSize", TResizeInfo{}, {1920, 1080}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        VImage image = SolidPicture(1920, 1080, Red);
        TKoResizeManager::ResampleImage(&c.Info, image);
        EXPECT_EQ(SizeOf(image), c.Result);
    }
    VImage untouched = SolidPicture(3, 3, Red);
    TKoResizeManager::ResampleImage(nullptr, untouched);
    EXPECT_EQ(SizeOf(untouched), QSize(3, 3));
}

TEST(ResampleImage, AReducedDecodeFollowsTheStoredSize) {
    const TResizeInfo fit = BySize(1024, 768, srFit);
    VImage reduced = SolidPicture(960, 540, Red);
    // The picture was decoded at 960 x 540, but the stored 1920 x 1080 decides, giving the 1024 x
    // 576 a full decode would.
    TKoResizeManager::ResampleImage(&fit, QSize(1920, 1080), reduced);
    EXPECT_EQ(SizeOf(reduced), QSize(1024, 576));
}

TEST(ResizeImage, CenterCanvasInTheBackgroundColour) {
    const TResizeInfo center = BySize(1024, 768, srCenter, rfBilinear, RgbToColor(0, 0, 255));
    VImage image = SolidPicture(1920, 1080, Red);
    TKoResizeManager::ResampleImage(&center, image);
    TKoResizeManager::ResizeImage(&center, nullptr, {1920, 1080}, image);
    // 576 rows centred in 768 leave 96 rows of fill above (0 to 95) and below (672 to 767); the
    // picture fills every column.
    EXPECT_EQ(SizeOf(image), QSize(1024, 768));
    EXPECT_EQ(PixelAt(image, 512, 0), Blue);
    EXPECT_EQ(PixelAt(image, 512, 95), Blue);
    EXPECT_EQ(PixelAt(image, 512, 96), Red);
    EXPECT_EQ(PixelAt(image, 512, 671), Red);
    EXPECT_EQ(PixelAt(image, 512, 672), Blue);
    EXPECT_EQ(PixelAt(image, 0, 384), Red);
    EXPECT_EQ(PixelAt(image, 1023, 384), Red);
}

TEST(ResizeImage, TheBorderGrowsTheCanvas) {
    const struct {
        const char* Name;
        TBorderMode Unit;
        int Width;
        QSize Canvas;
    } cases[] = {
        {"Pixels", byPixel, 10, {1044, 788}},
        // 5 % of 1024 and 576 held as floats: 51 + 51 and 29 + 29.
        {"Percent", byPersent, 5, {1126, 826}},
    };
    const TResizeInfo center = BySize(1024, 768, srCenter);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TBorderInfo border;
        border.Left = border.Right = border.Top = border.Bottom = c.Width;
        border.BorderMethod = c.Unit;
        border.ApplyBorder = true;
        border.Color = RgbToColor(0, 0, 255);
        VImage image = SolidPicture(1920, 1080, Red);
        TKoResizeManager::ResampleImage(&center, image);
        // The border goes on the scaled picture before ResizeImage, which then grows the canvas by
        // the border: 1024 x 768 plus 10 on each side is 1044 x 788.
        TKoBorderManager::ApplyBorder(image, &border);
        TKoResizeManager::ResizeImage(&center, &border, {1920, 1080}, image);
        EXPECT_EQ(SizeOf(image), c.Canvas);
    }
}

// Fit, stretch and crop get their size from ResampleImage alone, so ResizeImage leaves the picture
// as it is; the centre rule adds nothing when the picture already fills the box.
TEST(ResizeImage, OnlyTheCenterRuleAddsACanvas) {
    for (std::uint8_t rule : {srFit, srStretch, srCrop}) {
        const TResizeInfo info = BySize(1024, 768, rule);
        VImage image = SolidPicture(500, 400, Red);
        TKoResizeManager::ResizeImage(&info, nullptr, {1920, 1080}, image);
        EXPECT_EQ(SizeOf(image), QSize(500, 400)) << int(rule);
    }
    const TResizeInfo same = BySize(640, 480, srCenter);
    VImage image = SolidPicture(640, 480, Red);
    TKoResizeManager::ResizeImage(&same, nullptr, {640, 480}, image);
    EXPECT_EQ(SizeOf(image), QSize(640, 480));
}

TEST(Border, PercentOfThePictureOnEverySide) {
    TBorderInfo border;
    border.Left = border.Right = border.Top = border.Bottom = 10;
    border.BorderMethod = byPersent;
    border.Color = RgbToColor(0, 0, 255);
    VImage image = SolidPicture(1000, 500, {255, 0, 0, 128});
    TKoBorderManager::ApplyBorder(image, &border);
    // Nothing is added while ApplyBorder is unset.
    EXPECT_EQ(SizeOf(image), QSize(1000, 500)) << "off";

    border.ApplyBorder = true;
    TKoBorderManager::ApplyBorder(image, &border);
    // 10 % of 1000 and 500 adds 100 columns and 50 rows on each side; the frame is opaque blue
    // while the picture keeps its alpha 128.
    EXPECT_EQ(SizeOf(image), QSize(1200, 600));
    const std::vector<double> frame{0, 0, 255, 255};
    const std::vector<double> picture{255, 0, 0, 128};
    EXPECT_EQ(PixelAt(image, 99, 300), frame);
    EXPECT_EQ(PixelAt(image, 100, 300), picture);
    EXPECT_EQ(PixelAt(image, 1099, 300), picture);
    EXPECT_EQ(PixelAt(image, 1100, 300), frame);
    EXPECT_EQ(PixelAt(image, 600, 49), frame);
    EXPECT_EQ(PixelAt(image, 600, 50), picture);
    EXPECT_EQ(PixelAt(image, 600, 549), picture);
    EXPECT_EQ(PixelAt(image, 600, 550), frame);
}

TEST(Border, PreviewTakesTheWidthsAsPixels) {
    TBorderInfo border;
    border.Left = 1;
    border.Right = 2;
    border.Top = 3;
    border.Bottom = 4;
    border.BorderMethod = byPersent;
    VImage image = SolidPicture(10, 10, Red);
    TKoBorderManager::PreviewBorder(image, &border);
    // The preview treats widths as pixels even in percent mode: 10 + 1 + 2 by 10 + 3 + 4 gives 13
    // x 17, and with no colour set the frame reads black.
    EXPECT_EQ(SizeOf(image), QSize(13, 17));
    EXPECT_EQ(PixelAt(image, 0, 0), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(PixelAt(image, 1, 3), Red);
}

// A 4 x 2 picture whose pixels are all different: 10 * column + row.
VImage Numbered() {
    VImage picture = SolidPicture(4, 2, {0});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            picture = WithRect(picture, x, y, 1, 1, {10.0 * x + y});
    return picture;
}

// The top-right pixel (value 30) lands at the listed place, the size swaps on odd quarter turns,
// and the values as a multiset stay the same, so no pixel is blended or lost. -270 and 450 act as
// 90, -90 as 270.
TEST(Rotate, QuarterTurnsAreExact) {
    const VImage picture = Numbered();
    const struct {
        double Angle;
        QSize Size;
        QPoint WhereTopRightGoes;
    } cases[] = {{90, {2, 4}, {0, 0}},   {-270, {2, 4}, {0, 0}}, {180, {4, 2}, {0, 1}},
                 {270, {2, 4}, {1, 3}},  {-90, {2, 4}, {1, 3}},  {0, {4, 2}, {3, 0}},
                 {-360, {4, 2}, {3, 0}}, {450, {2, 4}, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Angle);
        const VImage out = RotateImage(picture, c.Angle, clWhite);
        EXPECT_EQ(SizeOf(out), c.Size);
        EXPECT_EQ(PixelAt(out, c.WhereTopRightGoes.x(), c.WhereTopRightGoes.y())[0], 30);
        std::multiset<double> before, after;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                before.insert(PixelAt(picture, x, y)[0]);
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                after.insert(PixelAt(out, x, y)[0]);
        EXPECT_EQ(before, after);
    }
}

TEST(Rotate, AnyAngleFillsTheCornersOpaque) {
    const VImage picture = SolidPicture(40, 20, {255, 0, 0, 100});
    const VImage out = RotateImage(picture, 30, RgbToColor(0, 0, 255));
    // At 30° the bounds are 40 cos 30 + 20 sin 30 ≈ 44.6 by 40 sin 30 + 20 cos 30 ≈ 37.3, rounded
    // to 45 x 37.
    EXPECT_EQ(SizeOf(out), RotatedSize({40, 20}, 30));
    EXPECT_EQ(SizeOf(out), QSize(45, 37));
    EXPECT_EQ(out.bands(), 4);
    // The corners take the fill at full alpha while the centre keeps the picture's alpha 100.
    EXPECT_EQ(PixelAt(out, 0, 0), (std::vector<double>{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(out, 44, 36), (std::vector<double>{0, 0, 255, 255}));
    EXPECT_EQ(PixelAt(out, 22, 18), (std::vector<double>{255, 0, 0, 100}));
}

TEST(Rotate, PositiveAnglesTurnCounterClockwise) {
    // A mark at the right edge's middle rises above the centre.
    const VImage picture = WithRect(SolidPicture(41, 41, White), 36, 18, 5, 5, {0, 0, 0});
    const VImage out = RotateImage(picture, 30, clWhite);
    const int c = out.width() / 2;
    const double r = 18;
    // The mark is 18 pixels right of the centre; turned by 30°, it should sit up and to the right,
    // while its mirror below the centre stays white.
    const int x = c + static_cast<int>(std::lround(r * std::cos(M_PI / 6)));
    const int y = c - static_cast<int>(std::lround(r * std::sin(M_PI / 6)));
    EXPECT_LT(PixelAt(out, x, y)[0], 64);
    EXPECT_EQ(PixelAt(out, x, 2 * c - y)[0], 255);
}
} // namespace
