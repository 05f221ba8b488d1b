/*
 * Tests the colour correction code: how the panel's slider values are gathered into a
 * TCorrectionInfo, the full and short summaries shown for them, and what ProcCorrection and
 * AdjustColours do to pixels. Pixel tests build pictures in memory with libvips and compare them
 * band by band through integer differences.
 */
#include "engine/Correction.h"

#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

using vips::VImage;

namespace {
// Arguments follow the panel's order: brightness, contrast, saturation, blur slider and grayscale
// flag.
TCorrectionPanel Panel(int brightness, int contrast, int saturation, int blur, int gray = 0) {
    return {brightness, contrast, saturation, blur, gray};
}

struct GatherCase {
    const char* Name;
    TCorrectionPanel Panel;
    // Expected values in the order Brightness, Contrast, Saturation, Blur, Sharpen, Grayscale,
    // IsPre, as compared field by field below.
    TCorrectionInfo Info; // IsPre false
};

TEST(GatherCorrection, ScalesPositivesAndSplitsTheBlurSlider) {
    // Brightness and saturation above zero are scaled by 512/100, so 100 gives 512, 50 gives 256
    // and 1 gives 5. Contrast 100 stays 100, and negative values pass unchanged. A positive blur
    // slider becomes blur/10 rounded half to even: 5 to 0, 15 to 2, 25 to 2, 35 to 4, 100 to 10. A
    // negative slider becomes Sharpen with its magnitude.
    const GatherCase cases[] = {
        {"Neutral", Panel(0, 0, 0, 0), {0, 0, 0, 0, 0, false, false}},
        {"FullBrightness", Panel(100, 0, 0, 0), {512, 0, 0, 0, 0, false, false}},
        {"PositivesTimes512Hundredths", Panel(1, 100, 50, 0), {5, 100, 256, 0, 0, false, false}},
        {"NegativesStay", Panel(-40, -20, -100, 0), {-40, -20, -100, 0, 0, false, false}},
        {"BlurFiveRoundsToZero", Panel(0, 0, 0, 5), {0, 0, 0, 0, 0, false, false}},
        {"BlurFifteenRoundsToTwo", Panel(0, 0, 0, 15), {0, 0, 0, 2, 0, false, false}},
        {"BlurTwentyFiveRoundsToTwo", Panel(0, 0, 0, 25), {0, 0, 0, 2, 0, false, false}},
        {"BlurThirtyFiveRoundsToFour", Panel(0, 0, 0, 35), {0, 0, 0, 4, 0, false, false}},
        {"FullBlur", Panel(0, 0, 0, 100), {0, 0, 0, 10, 0, false, false}},
        {"LeftSharpens", Panel(0, 0, 0, -30), {0, 0, 0, 0, 30, false, false}},
        {"Grayscale", Panel(0, 0, 0, 0, 1), {0, 0, 0, 0, 0, true, false}},
    };
    for (const GatherCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCorrectionInfo info = GatherCorrectionInfo(c.Panel);
        EXPECT_EQ(info.Brightness, c.Info.Brightness);
        EXPECT_EQ(info.Contrast, c.Info.Contrast);
        EXPECT_EQ(info.Saturation, c.Info.Saturation);
        EXPECT_EQ(info.Blur, c.Info.Blur);
        EXPECT_EQ(info.Sharpen, c.Info.Sharpen);
        EXPECT_EQ(info.Grayscale, c.Info.Grayscale);
        EXPECT_FALSE(info.IsPre);
    }
}

struct SummaryCase {
    const char* Name;
    TCorrectionPanel Panel;
    const char* Full;
    const char* Short;
};

TEST(CorrectionSummary, FullAndShort) {
    // Lines are joined with \r in the order brightness, contrast, saturation, blur or sharpen,
    // effect, and zero values are left out. The short form keeps two lines whole, but with three
    // or more it keeps only the first and adds "......". Values shown are the raw slider values,
    // not the gathered ones.
    const SummaryCase cases[] = {
        {"None", Panel(0, 0, 0, 0), "None", "None"},
        {"Sharpen", Panel(0, 0, 0, -30), "Sharpen: 30", "Sharpen: 30"},
        {"TwoLines", Panel(10, 0, 0, 40), "Brightness: 10\rBlur: 40", "Brightness: 10\rBlur: 40"},
        {"ThirdLineCuts", Panel(10, -20, 0, 0, 1),
         "Brightness: 10\rContrast: -20\rEffect: GrayScale", "Brightness: 10\r......"},
        {"TrackBarValuesNotScaled", Panel(0, 5, 5, 5), "Contrast: 5\rSaturation: 5\rBlur: 5",
         "Contrast: 5\r......"},
        {"AllOfThem", Panel(-1, 2, -3, -4, 1),
         "Brightness: -1\rContrast: 2\rSaturation: -3\rSharpen: 4\rEffect: GrayScale",
         "Brightness: -1\r......"},
    };
    for (const SummaryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CorrectionSummary(c.Panel), QString::fromLatin1(c.Full));
        EXPECT_EQ(CorrectionSummaryShort(c.Panel), QString::fromLatin1(c.Short));
    }
}

// A picture with a different value in every pixel and band, and a partly transparent alpha.
VImage Gradient(bool alpha) {
    // Every band stays within a byte. x*4 reaches 252, y*5 reaches 235 and x+y*3 reaches 204,
    // while the alpha 2x+100 runs from 100 to 226.
    const VImage xy = VImage::xyz(64, 48);
    const VImage x = xy.extract_band(0);
    const VImage y = xy.extract_band(1);
    VImage rgb = (x * 4).bandjoin(y * 5).bandjoin(x + y * 3).cast(VIPS_FORMAT_UCHAR);
    if (alpha)
        rgb = rgb.bandjoin((x * 2 + 100).cast(VIPS_FORMAT_UCHAR));
    // copy_memory renders the pipeline once, so every comparison reads the same pixels.
    return rgb.copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
        .copy_memory();
}

double MaxDifference(const VImage& a, const VImage& b) {
    // Casting to int first keeps the subtraction from wrapping at byte range. The result is the
    // largest absolute difference over all pixels and bands.
    return (a.cast(VIPS_FORMAT_INT) - b.cast(VIPS_FORMAT_INT)).abs().max();
}

TEST(ProcCorrection, NeutralSettingsLeaveThePixels) {
    for (bool alpha : {false, true}) {
        const VImage picture = Gradient(alpha);
        VImage image = picture;
        // A default TCorrectionInfo must leave every pixel as it was.
        const TCorrectionInfo neutral;
        ProcCorrection(&neutral, &image);
        EXPECT_EQ(MaxDifference(image, picture), 0);

        // AdjustColours with all zeros also keeps the band count, alpha included, and the byte
        // format.
        const VImage adjusted = AdjustColours(picture, 0, 0, 0);
        EXPECT_EQ(adjusted.bands(), picture.bands());
        EXPECT_EQ(adjusted.format(), VIPS_FORMAT_UCHAR);
        EXPECT_EQ(MaxDifference(adjusted, picture), 0);
    }
    // Called with two nulls; the test requires only that it returns.
    ProcCorrection(nullptr, nullptr);
}

TEST(ProcCorrection, ExtremesAndAlpha) {
    const VImage picture = Gradient(true);
    const VImage alpha = picture.extract_band(3);
    // Brightness -100 makes every colour band 0, and 512 makes it 255. Contrast -100 flattens
    // everything to 128, and saturation -100 leaves three equal bands. Alpha is unchanged in every
    // case.
    const struct {
        const char* Name;
        int B, C, S;
        double Value; // -1: the three bands equal each other
    } cases[] = {
        {"Black", -100, 0, 0, 0},
        {"White", 512, 0, 0, 255},
        {"FlatGray", 0, -100, 0, 128},
        {"NoColour", 0, 0, -100, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const VImage out = AdjustColours(picture, c.B, c.C, c.S);
        EXPECT_EQ(MaxDifference(out.extract_band(3), alpha), 0);
        if (c.Value >= 0) {
            EXPECT_EQ(out.extract_band(0, VImage::option()->set("n", 3)).min(), c.Value);
            EXPECT_EQ(out.extract_band(0, VImage::option()->set("n", 3)).max(), c.Value);
        } else {
            EXPECT_EQ(MaxDifference(out.extract_band(0), out.extract_band(1)), 0);
            EXPECT_EQ(MaxDifference(out.extract_band(1), out.extract_band(2)), 0);
        }
    }
    // Moderate brightness raises the mean of the first band, and moderate contrast raises its
    // spread.
    const VImage brighter = AdjustColours(picture, 51, 0, 0);
    EXPECT_GT(brighter.extract_band(0).avg(), picture.extract_band(0).avg());
    const VImage stronger = AdjustColours(picture, 0, 50, 0);
    EXPECT_GT(stronger.extract_band(0).deviate(), picture.extract_band(0).deviate());
}

TEST(ProcCorrection, GrayscaleKeepsThreeBands) {
    VImage image = SolidPicture(4, 4, {200, 100, 50});
    TCorrectionInfo gray;
    gray.Grayscale = true;
    // Grayscale writes the weighted value into all three bands instead of returning a single band.
    ProcCorrection(&gray, &image);
    ASSERT_EQ(image.bands(), 3);
    // 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2
    EXPECT_EQ(PixelAt(image, 1, 1), (std::vector<double>{124, 124, 124}));
}

TEST(ProcCorrection, BlurAndSharpenKeepTheSizeAndWorkOnEdges) {
    // Black left half and white right half of a 1200 by 800 picture, with the edge at x = 600.
    const VImage edge =
        WithRect(SolidPicture(1200, 800, {0, 0, 0}), 600, 0, 600, 800, {255, 255, 255});
    const auto run = [&](int blur, int sharpen, bool preview) {
        TCorrectionInfo info;
        info.Blur = blur;
        info.Sharpen = sharpen;
        info.IsPre = preview;
        VImage image = edge;
        ProcCorrection(&info, &image);
        EXPECT_EQ(image.width(), 1200);
        EXPECT_EQ(image.height(), 800);
        EXPECT_EQ(image.bands(), 3);
        return image;
    };
    // A radius of 4 at 600 pixels wide spreads over about 8 pixels each side at 1200.
    const VImage blurred = run(4, 0, false);
    // Pixels a few steps from the edge change on both sides, while those 40 away stay pure black
    // and pure white.
    EXPECT_GT(PixelAt(blurred, 595, 400)[0], 0);
    EXPECT_LT(PixelAt(blurred, 604, 400)[0], 255);
    EXPECT_EQ(PixelAt(blurred, 560, 400)[0], 0);
    EXPECT_EQ(PixelAt(blurred, 640, 400)[0], 255);

    // Preview mode also blurs across the edge and leaves pixels 20 away untouched.
    const VImage preview = run(4, 0, true);
    EXPECT_GT(PixelAt(preview, 597, 400)[0], 0);
    EXPECT_EQ(PixelAt(preview, 580, 400)[0], 0);

    // A picture narrower than the blur width is blurred in place, the radius scaled to it.
    VImage thin = WithRect(SolidPicture(300, 4000, {0, 0, 0}), 150, 0, 150, 4000, {255, 255, 255});
    TCorrectionInfo blur;
    blur.Blur = 4;
    // The size is kept, and the blur reaches 2 pixels left of the edge but not 20.
    ProcCorrection(&blur, &thin);
    EXPECT_EQ(thin.width(), 300);
    EXPECT_EQ(thin.height(), 4000);
    EXPECT_GT(PixelAt(thin, 148, 2000)[0], 0);
    EXPECT_EQ(PixelAt(thin, 130, 2000)[0], 0);

    // A step from 100 to 150 at x = 20. Sharpening pushes the dark side below 100 and the bright
    // side above 150 right at the edge, and leaves flat areas far from it as they were.
    const VImage gray = SolidPicture(40, 20, {100, 100, 100});
    VImage step = WithRect(gray, 20, 0, 20, 20, {150, 150, 150});
    TCorrectionInfo sharpen;
    sharpen.Sharpen = 100;
    ProcCorrection(&sharpen, &step);
    EXPECT_LT(PixelAt(step, 19, 10)[0], 100);
    EXPECT_GT(PixelAt(step, 20, 10)[0], 150);
    EXPECT_EQ(PixelAt(step, 5, 10)[0], 100);
}
} // namespace
