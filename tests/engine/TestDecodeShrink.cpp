/*
 * Checks that pictures are decoded at a reduced size only where the later resample averages the
 * source anyway, and that doing so changes the result very little. DecodeShrink is first tested on
 * its own, as a mapping from stored size and needed size to a shrink factor. The fixture then
 * drives the real path: ProbeSource, then LoadFrame with the size NeededDecodeSize derives from a
 * job and write mode, then ResampleStep. Pictures are written into a temporary home, and the pixel
 * cap and the tolerance against a whole decode are checked on them.
 */
#include "engine/Pipeline.h"
#include "engine/PipelineSteps.h"
#include "imageio/DecodeShrink.h"
#include "imageio/ImageLoader.h"
#include "support/PictureFiles.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <gtest/gtest.h>

using vips::VImage;

namespace {
struct ShrinkCase {
    const char* Name;
    QSize Full;
    QSize Needed;
    int Shrink;
};

// In each case with a needed size, the expected shrink is the largest power of two up to 8 that
// leaves the lesser axis ratio at 1.5 or more, else 1. For example, 6000 x 4000 into 1920 x 1280
// is 3.125: 2 leaves 1.5625, while 4 would leave 0.78. And 4000 into 1500 is 2.67, where 2 would
// leave only 1.33, so the picture is decoded whole.
TEST(DecodeShrink, LeavesTheFilterAtLeastAThirdOfTheWayFromHalf) {
    const ShrinkCase cases[] = {
        {"TwentyFourMegapixelsToFullHd", {6000, 4000}, {1920, 1280}, 2},
        {"BelowThreeDecodesWhole", {4000, 3000}, {1500, 1125}, 1},
        {"ExactlyThreeHalves", {3000, 3000}, {1000, 1000}, 2},
        {"TenfoldTakesFour", {6000, 4000}, {600, 400}, 4},
        {"AtMostEight", {8000, 8000}, {100, 100}, 8},
        {"StretchGoesByTheLesserAxis", {6000, 4000}, {600, 3000}, 1},
        {"EnlargingDecodesWhole", {600, 400}, {1200, 800}, 1},
        {"NothingNeeded", {6000, 4000}, {}, 1},
    };
    for (const ShrinkCase& c : cases) {
        // All cases share one assertion, so each failure is tagged with its case's name.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(DecodeShrink(c.Full, c.Needed), c.Shrink);
    }
}

// Smooth shapes with fine grain and hard-edged blocks, as photographs of signs and
// buildings have; every band its own.
VImage PhotoLike(int width, int height) {
    // The coarse noise is drawn at one thirty-second of the size and enlarged back by Cell, so
    // width and height must be multiples of 32 for it to match the grain layer; 2400 x 1600 gives
    // 75 x 50.
    constexpr int Cell = 32;
    VImage bands[3];
    for (int band = 0; band < 3; ++band) {
        // Each band gets its own seeds, for both the coarse layer and the grain, so the three
        // bands differ.
        const VImage coarse = VImage::gaussnoise(
            width / Cell, height / Cell,
            VImage::option()->set("mean", 128.0)->set("sigma", 50.0)->set("seed", band + 1));
        const VImage grain = VImage::gaussnoise(
            width, height, VImage::option()->set("sigma", 6.0)->set("seed", band + 11));
        bands[band] =
            coarse.resize(Cell, VImage::option()->set("kernel", VIPS_KERNEL_CUBIC)) + grain;
    }
    // Rendered into memory, because draw_rect paints into the image in place.
    VImage picture = bands[0]
                         .bandjoin(bands[1])
                         .bandjoin(bands[2])
                         .cast(VIPS_FORMAT_UCHAR)
                         .copy(VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB))
                         .copy_memory();
    // Twelve filled blocks with hard edges, each with its own ink and moving down and across. The
    // last, i = 11, spans 1960 to 2163 across and 1270 to 1404 down, so all of them lie inside
    // 2400 x 1600.
    for (int i = 0; i < 12; ++i)
        picture.draw_rect({i % 2 ? 250.0 : 10.0, 40.0 * (i % 3), 200.0}, 90 + 170 * i, 60 + 110 * i,
                          60 + 13 * i, 35 + 9 * i, VImage::option()->set("fill", true));
    return picture;
}

TConvertInfo Resized(TResizeInfo resize) {
    TConvertInfo job;
    job.PSizeInfo = resize;
    return job;
}

TResizeInfo FitInto(int w, int h, int filter) {
    TBySizeInfo size;
    size.Width = static_cast<float>(w);
    size.Height = static_cast<float>(h);
    size.Filter = filter;
    return {rtBySize, size, 0, 0};
}

class ShrinkOnLoad : public testing::Test {
protected:
    TTempHome home;
    TDecodeLimits limits;

    QString path(const QString& name) const { return home.path() + QLatin1Char('/') + name; }

    // Returns the error text, empty on success. A probe error returns before any decoding, and
    // frame 0 is loaded with a callback that always returns false.
    QString load(const QString& file, const TNeededSize& needed, TImageContext& image) {
        const TSourceProbe probe = ProbeSource(file, limits);
        if (!probe.Error.isEmpty())
            return probe.Error;
        return LoadFrame(
                   file, probe, 0, limits, [] { return false; }, image, needed)
            .error();
    }
};

TEST_F(ShrinkOnLoad, ReducedDecodeKeepsTheWholeUprightSizeAsStored) {
    VImage turned = Gradient(2400, 1600).copy();
    turned.set(VIPS_META_ORIENTATION, 6);
    const QString file = SavePicture(turned, path(QStringLiteral("turned.jpg")));
    const TConvertInfo job = Resized(FitInto(500, 500, rfBilinear));
    TImageContext image;
    ASSERT_EQ(load(file, NeededDecodeSize(job, TWriteMode::SeparateFiles), image), QString());
    // Upright 1600 x 2400 is needed at 333 x 500: a twofold shrink leaves 2.4 to the filter.
    EXPECT_EQ(image.Image.width(), 800);
    EXPECT_EQ(image.Image.height(), 1200);
    // The info keeps the full stored size, turned upright, while the pixels are at half.
    EXPECT_EQ(image.Info.OriginalWidth, 1600);
    EXPECT_EQ(image.Info.OriginalHeight, 2400);
    ResampleStep(image, job);
    EXPECT_EQ(image.Image.width(), 333);
    EXPECT_EQ(image.Image.height(), 500);
}

TEST_F(ShrinkOnLoad, OnlyWhereTheResampleAveragesTheSource) {
    const QString file = SavePicture(Gradient(2400, 1600), path(QStringLiteral("g.jpg")));
    struct Case {
        const char* Name;
        TResizeInfo Resize;
        TWriteMode Mode;
        int Decoded; // width
    };
    // For the averaging filters, 2400 / 600 = 4: shrink 2 leaves 2, and 4 would leave only 1.
    // Nearest, PDF document pages and a job with no resize keep the full 2400.
    const Case cases[] = {
        {"Bilinear", FitInto(600, 600, rfBilinear), TWriteMode::SeparateFiles, 1200},
        {"Bicubic", FitInto(600, 600, rfBicubic), TWriteMode::TiffDocument, 1200},
        {"NearestPicksSourcePixels", FitInto(600, 600, rfNearest), TWriteMode::SeparateFiles, 2400},
        {"PdfPagesKeepTheirSize", FitInto(600, 600, rfBilinear), TWriteMode::PdfDocument, 2400},
        {"OriginalSize", TResizeInfo{}, TWriteMode::SeparateFiles, 2400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageContext image;
        ASSERT_EQ(load(file, NeededDecodeSize(Resized(c.Resize), c.Mode), image), QString());
        EXPECT_EQ(image.Image.width(), c.Decoded);
    }
}

TEST_F(ShrinkOnLoad, PixelCapHoldsForReducedDecodes) {
    const QString file = SavePicture(Gradient(2400, 1600), path(QStringLiteral("g.jpg")));
    // One pixel under the stored 2400 x 1600, while the 100 x 100 target would allow an eightfold
    // decode. The expected error shows that the cap still applies to the stored pixel count.
    limits.MaxPixels = 2400 * 1600 - 1;
    TImageContext image;
    // Built by hand rather than by ProbeSource, so the error can only come from LoadFrame.
    const TSourceProbe probe{TSourceKind::Picture, 1, {}, {}};
    const QString error =
        LoadFrame(
            file, probe, 0, limits, [] { return false; }, image,
            NeededDecodeSize(Resized(FitInto(100, 100, rfBilinear)), TWriteMode::SeparateFiles))
            .error();
    EXPECT_TRUE(error.startsWith(QStringLiteral("The picture is too large")))
        << error.toStdString();
}

struct ToleranceCase {
    const char* Name;
    const char* File;
    TResizeInfo Resize;
};

// The reduced decode followed by the resample against the whole decode followed by the same
// resample: on average within a level, and hardly a sample further than a few levels off.
TEST_F(ShrinkOnLoad, MatchesTheWholeDecodeWithinALevel) {
    const VImage photo = PhotoLike(2400, 1600);
    SavePicture(photo, path(QStringLiteral("photo.jpg")), VImage::option()->set("Q", 90));
    SavePicture(photo, path(QStringLiteral("photo.webp")), VImage::option()->set("Q", 90));
    // Over 768 and 700 the ratio is 3.1 and 3.4, giving shrink 2. Over 300 it is 8, giving 4. Over
    // 190 it is 12.6, giving 8. The names give each case's shrink.
    const ToleranceCase cases[] = {
        {"JpegBilinearHalf", "photo.jpg", FitInto(768, 768, rfBilinear)},
        {"JpegBicubicHalf", "photo.jpg", FitInto(700, 700, rfBicubic)},
        {"JpegQuarter", "photo.jpg", FitInto(300, 300, rfBilinear)},
        {"JpegEighth", "photo.jpg", FitInto(190, 190, rfBicubic)},
        {"WebpHalf", "photo.webp", FitInto(768, 768, rfBilinear)},
    };
    for (const ToleranceCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = path(QString::fromLatin1(c.File));
        const TConvertInfo job = Resized(c.Resize);
        TImageContext whole;
        TImageContext reduced;
        // An empty needed size decodes whole and serves as the reference.
        ASSERT_EQ(load(file, {}, whole), QString());
        ASSERT_EQ(load(file, NeededDecodeSize(job, TWriteMode::SeparateFiles), reduced), QString());
        // Makes sure a reduced decode really happened; otherwise both sides would be identical and
        // the tolerances would prove nothing.
        ASSERT_LT(reduced.Image.width(), whole.Image.width());
        ResampleStep(whole, job);
        ResampleStep(reduced, job);
        ASSERT_EQ(reduced.Image.width(), whole.Image.width());
        ASSERT_EQ(reduced.Image.height(), whole.Image.height());
        const VImage difference =
            (whole.Image.cast(VIPS_FORMAT_SHORT) - reduced.Image).abs().copy_memory();
        EXPECT_LT(difference.avg(), 1.0);
        // The comparison gives 255 where true, so the mean over 255 is the fraction of samples
        // more than 10 levels off.
        EXPECT_LT((difference > 10).avg() / 255, 0.01);
    }
}
} // namespace
