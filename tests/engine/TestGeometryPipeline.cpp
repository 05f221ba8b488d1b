/*
 * Checks the geometry steps of a conversion: resizing by box or percent, canvas centring,
 * cropping, borders, rotation and colour corrections. The GeometryPipeline fixture converts a
 * saved picture through TKoImageManager and reloads the output with libvips to measure size,
 * resolution and pixel colours. The GeometryBlankScale and GeometryRotation tests call RunPipeline
 * directly on a TImageContext built by Loaded, writing no file. BySize, Centred, ByPercent,
 * PixelBorder and Turn build the job records.
 */
#include "engine/ImageManager.h"
#include "engine/Pipeline.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>

using vips::VImage;

namespace {
// Builds a by-size resize record with the resolution fixed at 300, which turns inches and
// millimetres into pixels in the size cases; 4 inches at 300 is 1200 pixels.
TResizeInfo BySize(float w, float h, std::uint8_t rule, std::uint8_t unit = suPixel,
                   std::uint8_t mode = rmEnlargeOrReduce) {
    TBySizeInfo size;
    size.Width = w;
    size.Height = h;
    size.Rule = rule;
    size.Unit = unit;
    size.Resolution = 300;
    size.Mode = mode;
    return {rtBySize, size, 0, 0};
}

TResizeInfo Centred(float w, float h, TColor background) {
    TResizeInfo info = BySize(w, h, srCenter);
    // std::get is safe to use here because BySize always puts a TBySizeInfo in PInfo; the
    // background fills the canvas around the picture.
    std::get<TBySizeInfo>(info.PInfo).Background = background;
    return info;
}

// A percent of the source's size with a resampling filter, bilinear unless one is given.
TResizeInfo ByPercent(int percent, int filter = rfBilinear) {
    return {rtByPercent, TByPercentInfo{percent, filter}, 0, 0};
}

TBorderInfo PixelBorder(int width, TColor color = clBlack) {
    TBorderInfo border;
    border.Left = border.Right = border.Top = border.Bottom = width;
    border.BorderMethod = byPixel;
    border.ApplyBorder = true;
    border.Color = color;
    return border;
}

// A rotation list with one entry keyed by path; the rotation tests show a path differing only in
// case is not matched.
TRotateInfoList Turn(const QString& path, float angle) {
    TRotateInfoList list;
    AddRotation(list, path, angle);
    return list;
}

VImage Load(const QString& path) {
    return VImage::new_from_file(QFile::encodeName(path).constData());
}

QSize SizeOf(const VImage& picture) {
    return {picture.width(), picture.height()};
}

// Red, green and blue as doubles in band order, so a colour compares directly with what PixelAt
// returns.
std::vector<double> Rgb(TColor c) {
    return {double(ColorRed(c)), double(ColorGreen(c)), double(ColorBlue(c))};
}

// The colour of a pixel, within a level for the rounding of a resample or a palette.
void ExpectColour(const VImage& picture, int x, int y, TColor colour) {
    const std::vector<double> pixel = PixelAt(picture, x, y);
    const std::vector<double> wanted = Rgb(colour);
    // Without three bands there is no RGB to compare, so the helper stops there.
    ASSERT_GE(pixel.size(), 3u);
    for (size_t band = 0; band < 3; ++band)
        EXPECT_NEAR(pixel[band], wanted[band], 1.0) << "at " << x << "," << y << " band " << band;
}

constexpr TColor Red = RgbToColor(200, 30, 30);
constexpr TColor Blue = RgbToColor(20, 40, 220);
constexpr TColor Green = RgbToColor(30, 190, 60);
// libvips keeps resolution in pixels per millimetre, so xres times 25.4 is dots per inch.
constexpr double MmPerInch = 25.4;

class GeometryPipeline : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    TKoImageManager engine{host};

    QString path(const QString& name) const { return home.path() + QLatin1Char('/') + name; }
    // Each test starts with an out folder inside its own temporary home.
    void SetUp() override { QDir().mkpath(path(QStringLiteral("out"))); }

    // Converts one source file to `format` with the job's records set by `edit`; the output's
    // path, or empty when it was not converted.
    template <typename Edit>
    QString convert(const QString& source, Edit edit, TImageFormat format = ifPng) {
        // PNG gets a PNG record; any other format gets a JPEG record, which suits the ifJpg
        // callers.
        TFormatInfo options;
        if (format == ifPng)
            options = TPngFormatInfo{};
        else
            options = TJpgFormatInfo{};
        TConvertInfo job = SeparateJob({source}, path(QStringLiteral("out")), format, options);
        edit(job);
        // Deletes an output left by an earlier call, so a failed conversion cannot pass on the
        // previous file.
        QFile::remove(job.DesFiles[0]);
        const TConvertReturnInfo result = engine.ConvertImages(job);
        return result.Converted == 1 ? job.DesFiles[0] : QString();
    }
};

struct SizeCase {
    const char* Name;
    QSize Source;
    TResizeInfo Resize;
    std::optional<TBorderInfo> Border;
    QSize Written;
    double Dpi; // 0: the source's own, which it has none of
};

TEST_F(GeometryPipeline, WrittenFilesHaveTheSizesOfTheRules) {
    // Fit scales by the smaller ratio, min(1024/1920, 768/1080) = 0.533, so 1920 x 1080 becomes
    // 1024 x 576. 100 mm at 300 dpi is 100 / 25.4 * 300 = 1181.1, hence 1181; 150 mm is 1771.65,
    // hence 1772. Half of 45 x 47 is 22.5 x 23.5, which round to even as 22 x 24. One percent of
    // 40 is 0.4, yet one pixel stays.
    const SizeCase cases[] = {
        {"FitMeetsTheBox", {1920, 1080}, BySize(1024, 768, srFit), {}, {1024, 576}, 300},
        {"Stretch", {1920, 1080}, BySize(1024, 768, srStretch), {}, {1024, 768}, 300},
        {"CenterCanvas", {1920, 1080}, BySize(1024, 768, srCenter), {}, {1024, 768}, 300},
        {"CropToTheBox", {1920, 1080}, BySize(1024, 768, srCrop), {}, {1024, 768}, 300},
        {"FourBySixInches", {1920, 1080}, BySize(4, 6, srStretch, suInches), {}, {1200, 1800}, 300},
        {"MillimetresAt300Dpi",
         {1920, 1080},
         BySize(100, 150, srStretch, suMm),
         {},
         {1181, 1772},
         300},
        {"PercentHalvesToEven", {45, 47}, ByPercent(50), {}, {22, 24}, 0},
        {"OnePercentKeepsOnePixel", {40, 40}, ByPercent(1), {}, {1, 1}, 0},
        {"CenterWithTenPixelBorder",
         {1920, 1080},
         BySize(1024, 768, srCenter),
         PixelBorder(10),
         {1044, 788},
         300},
        {"OnlyReduceKeepsASmallPicture",
         {400, 300},
         BySize(800, 600, srFit, suPixel, rmOnlyReduce),
         {},
         {400, 300},
         300},
        {"OriginalSize", {300, 200}, TResizeInfo{}, {}, {300, 200}, 0},
    };
    // The border adds 10 on each side of the centred canvas: 1024 + 20 by 768 + 20 is 1044 x 788.
    // OnlyReduce leaves a 400 x 300 source as it is, though the box would enlarge it.
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case overwrites in.jpg with a gradient of its own source size.
        const QString source = SavePicture(Gradient(c.Source.width(), c.Source.height()),
                                           path(QStringLiteral("in.jpg")));
        const QString written = convert(
            source,
            [&](TConvertInfo& job) {
                job.PSizeInfo = c.Resize;
                job.PBorder = c.Border;
            },
            ifJpg);
        ASSERT_FALSE(written.isEmpty());
        const VImage output = Load(written);
        EXPECT_EQ(SizeOf(output), c.Written);
        // Only cases that state a resolution check it; those with 0 skip the check.
        if (c.Dpi > 0) {
            EXPECT_NEAR(output.xres() * MmPerInch, c.Dpi, 0.01);
        }
    }
}

TEST_F(GeometryPipeline, CenterCanvasTakesTheBackgroundAroundTheBorderedPicture) {
    const QString source =
        SavePicture(SolidPicture(1920, 1080, Rgb(Red)), path(QStringLiteral("red.png")));
    const QString written = convert(source, [](TConvertInfo& job) {
        job.PSizeInfo = Centred(1024, 768, Blue);
        job.PBorder = PixelBorder(10, Green);
    });
    const VImage output = Load(written);
    // Fit gives 1024 x 576, and the border makes it 1044 x 596, leaving (788 - 596) / 2 = 96 blue
    // rows above. So row 50 is canvas, row 100 lies in the top border (rows 96 to 105), column 5
    // in the left border, the middle is red, and row 760 is below the picture's end at 692.
    ASSERT_EQ(SizeOf(output), QSize(1044, 788));
    // The bordered picture, 1044 x 596, sits at (0, 96).
    ExpectColour(output, 522, 50, Blue);
    ExpectColour(output, 522, 100, Green);
    ExpectColour(output, 5, 394, Green);
    ExpectColour(output, 522, 394, Red);
    ExpectColour(output, 522, 760, Blue);
}

TEST_F(GeometryPipeline, CropCutsBothEndsOfTheCoverSize) {
    // Cover(1920 x 1080 into 1024 x 768) is 1366 x 768: 171 columns go on the left.
    const VImage marked = WithRect(SolidPicture(1920, 1080, Rgb(Red)), 0, 0, 200, 1080, Rgb(Blue));
    // The blue stripe is 200 source columns, about 142 after scaling by 768/1080. All of them fall
    // within the 171 cut away, so column 0 of the output must be red.
    const QString source = SavePicture(marked, path(QStringLiteral("marked.png")));
    const QString written = convert(
        source, [](TConvertInfo& job) { job.PSizeInfo = BySize(1024, 768, srCrop, suPixel); });
    const VImage output = Load(written);
    ASSERT_EQ(SizeOf(output), QSize(1024, 768));
    ExpectColour(output, 0, 384, Red);
    ExpectColour(output, 1023, 384, Red);
}

TEST_F(GeometryPipeline, CorrectionsReachTheWrittenFile) {
    const QString source = SavePicture(Gradient(64, 48), path(QStringLiteral("g.png")));
    // MeanColour gives per-band averages; the unconverted source is the baseline.
    const std::vector<double> plain = MeanColour(source);
    TCorrectionInfo gray;
    gray.Grayscale = true;
    const std::vector<double> grey =
        MeanColour(convert(source, [&](TConvertInfo& job) { job.PCorrect = gray; }));
    ASSERT_EQ(grey.size(), 3u);
    // Grayscale must leave the three band means within half a level of each other.
    EXPECT_NEAR(grey[0], grey[1], 0.5);
    EXPECT_NEAR(grey[1], grey[2], 0.5);
    TCorrectionInfo brighter;
    // A brightness of 256 must raise every band's mean by more than 20 levels over the source.
    brighter.Brightness = 256;
    const std::vector<double> bright =
        MeanColour(convert(source, [&](TConvertInfo& job) { job.PCorrect = brighter; }));
    for (size_t band = 0; band < 3; ++band)
        EXPECT_GT(bright[band], plain[band] + 20) << band;
}

// A decoder that streams its picture serves it from top to bottom only; the steps that read
// elsewhere must still get it.
TEST_F(GeometryPipeline, StreamedSourcesServeEveryStep) {
    struct Case {
        const char* Name;
        std::function<void(TConvertInfo&)> Edit;
        QSize Written;
    };
    const QString source = SavePicture(Gradient(2600, 1800), path(QStringLiteral("big.jpg")));
    TCorrectionInfo sharpen;
    sharpen.Sharpen = 40;
    TCorrectionInfo blur;
    blur.Blur = 3;
    // Any angle enlarges the bounds: 2600 cos 30 + 1800 sin 30 = 3151.7, hence 3152, and 2600 sin
    // 30 + 1800 cos 30 = 2858.8, hence 2859. Nearest at 40 and 130 percent gives 1040 x 720 and
    // 3380 x 2340, and a quarter turn swaps to 1800 x 2600.
    const Case cases[] = {
        {"QuarterTurn", [&](TConvertInfo& job) { job.PRotate = Turn(source, 90); }, {1800, 2600}},
        {"HalfTurn", [&](TConvertInfo& job) { job.PRotate = Turn(source, 180); }, {2600, 1800}},
        {"AnyAngle", [&](TConvertInfo& job) { job.PRotate = Turn(source, 30); }, {3152, 2859}},
        {"Nearest",
         [](TConvertInfo& job) { job.PSizeInfo = ByPercent(40, rfNearest); },
         {1040, 720}},
        {"NearestEnlarges",
         [](TConvertInfo& job) { job.PSizeInfo = ByPercent(130, rfNearest); },
         {3380, 2340}},
        {"Sharpen", [&](TConvertInfo& job) { job.PCorrect = sharpen; }, {2600, 1800}},
        {"Blur", [&](TConvertInfo& job) { job.PCorrect = blur; }, {2600, 1800}},
        {"CropTurned",
         [&](TConvertInfo& job) {
             job.PSizeInfo = BySize(1000, 1000, srCrop);
             job.PRotate = Turn(source, -90);
         },
         {1000, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString written = convert(source, c.Edit, ifJpg);
        // On failure the host's messages are printed to show which step refused the streamed
        // source.
        ASSERT_FALSE(written.isEmpty())
            << host.messageTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(SizeOf(Load(written)), c.Written);
    }
}

TEST_F(GeometryPipeline, AnimationFramesShareOneCentredFrameSize) {
    QStringList sources;
    const QSize sizes[] = {{40, 30}, {100, 50}, {150, 120}};
    for (const QSize& size : sizes)
        sources << SavePicture(SolidPicture(size.width(), size.height(), Rgb(Red)),
                               path(QStringLiteral("f%1.png").arg(sources.size())));
    // The frames are 40 x 30, 100 x 50 and 150 x 120. The resize record sets only Width and
    // Height, and every frame must come out at that 120 x 90.
    TConvertInfo job = DocumentJob(sources, home.path(), ifGif, TGifFormatInfo{}, "anim");
    job.PSizeInfo = TResizeInfo{};
    job.PSizeInfo->Width = 120;
    job.PSizeInfo->Height = 90;
    ASSERT_EQ(engine.ConvertImages(job).Converted, 3);
    const VImage frames =
        VImage::new_from_file(QFile::encodeName(path(QStringLiteral("anim.gif"))).constData(),
                              VImage::option()->set("n", -1));
    EXPECT_EQ(frames.width(), 120);
    EXPECT_EQ(frames.get_int(VIPS_META_PAGE_HEIGHT), 90);
    EXPECT_EQ(frames.get_int(VIPS_META_N_PAGES), 3);
    // The first frame's picture, 40 x 30, sits in the middle of white; the palette may move
    // its red a little.
    const VImage rgb = frames.colourspace(VIPS_INTERPRETATION_sRGB);
    // (60, 45) is the centre of the first 120 x 90 frame, inside its 40 x 30 red picture spanning
    // columns 40 to 79; column 5 lies in the white around it.
    const std::vector<double> middle = PixelAt(rgb, 60, 45);
    EXPECT_GT(middle[0], 150);
    EXPECT_LT(middle[1], 100);
    ExpectColour(rgb, 5, 45, clWhite);
}

// The pipeline on a picture in memory, as the loader would hand it over.
TImageContext Loaded(const VImage& picture, const QString& path) {
    // The context RunPipeline takes: the picture, the path that rotation lookup matches against,
    // and the original size.
    TImageContext image;
    image.Image = picture;
    image.SourcePath = path;
    image.Info.OriginalWidth = picture.width();
    image.Info.OriginalHeight = picture.height();
    return image;
}

struct BlankCase {
    const char* Name;
    TWriteMode Mode;
    std::optional<TBorderInfo> Border;
    float Angle;
    QSize Written;
    float X;
    float Y;
};

// 1000 x 500 on the Center rule's 800 x 600 canvas: Fit gives 800 x 400, a third of the
// height is blank.
TEST(GeometryBlankScale, CenterMarginsAndTheirSwapOnTurns) {
    const QString file = QStringLiteral("/photos/a.jpg");
    // A quarter turn either way gives 600 x 800, and the blank share moves from y to x; a half
    // turn keeps it. The border counts as picture, so the 200 blank rows are measured against 620.
    // PDF pages take no canvas and stay 1000 x 500 with no blank.
    const BlankCase cases[] = {
        {"Center", TWriteMode::SeparateFiles, {}, 0, {800, 600}, 0, 200.0f / 600},
        {"QuarterTurnSwaps", TWriteMode::SeparateFiles, {}, 90, {600, 800}, 200.0f / 600, 0},
        {"RightTurnSwaps", TWriteMode::SeparateFiles, {}, -90, {600, 800}, 200.0f / 600, 0},
        {"HalfTurnKeeps", TWriteMode::SeparateFiles, {}, 180, {800, 600}, 0, 200.0f / 600},
        {"BorderIsPicture",
         TWriteMode::SeparateFiles,
         PixelBorder(10),
         0,
         {820, 620},
         0,
         200.0f / 620},
        {"PdfPagesHaveNoCanvas", TWriteMode::PdfDocument, {}, 0, {1000, 500}, 0, 0},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TConvertInfo job;
        job.PSizeInfo = BySize(800, 600, srCenter);
        job.PBorder = c.Border;
        job.PRotate = Turn(file, c.Angle);
        TImageContext image = Loaded(Gradient(1000, 500), file);
        // RunPipeline changes image in place; its Image and FBlankScale are read back afterwards.
        RunPipeline(image, job, c.Mode);
        EXPECT_EQ(SizeOf(image.Image), c.Written);
        EXPECT_FLOAT_EQ(image.FBlankScale.x, c.X);
        EXPECT_FLOAT_EQ(image.FBlankScale.y, c.Y);
    }
}

TEST(GeometryRotation, TurnsByTheAngleStoredForTheExactPath) {
    const QString file = QStringLiteral("/photos/a.jpg");
    // A blue 10 x 10 marker in the top-left corner of a red 200 x 100 picture shows which way a
    // turn went.
    const VImage marked = WithRect(SolidPicture(200, 100, Rgb(Red)), 0, 0, 10, 10, Rgb(Blue));
    struct Case {
        const char* Name;
        QString Path;
        float Angle;
        QSize Written;
        QPoint Marker; // where the top-left corner went
    };
    // Positive 90 turns counter-clockwise: the top-left corner goes to the bottom-left of the 100
    // x 200 result, so the marker's middle is at (5, 195). -90 takes it to the top-right, (95, 5).
    // The upper-case path is not matched, so the picture stays unturned.
    const Case cases[] = {
        {"CounterClockwise", file, 90, {100, 200}, {5, 195}},
        {"Clockwise", file, -90, {100, 200}, {95, 5}},
        {"OtherCaseIsAnotherPath", QStringLiteral("/photos/A.jpg"), 90, {200, 100}, {5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TConvertInfo job;
        job.PRotate = Turn(c.Path, c.Angle);
        // The context always carries the lower-case path; only the job's key changes between
        // cases.
        TImageContext image = Loaded(marked, file);
        RunPipeline(image, job, TWriteMode::SeparateFiles);
        EXPECT_EQ(SizeOf(image.Image), c.Written);
        EXPECT_EQ(PixelAt(image.Image, c.Marker.x(), c.Marker.y()), Rgb(Blue));
    }
}

TEST(GeometryRotation, AnyAngleFillsTheCornersWhiteAndNoAngleLeavesThePicture) {
    const QString file = QStringLiteral("/photos/a.jpg");
    TConvertInfo job;
    job.PRotate = Turn(file, 30);
    TImageContext turned = Loaded(SolidPicture(200, 100, Rgb(Red)), file);
    RunPipeline(turned, job, TWriteMode::SeparateFiles);
    // 200 cos 30 + 100 sin 30 = 223.2 and 200 sin 30 + 100 cos 30 = 186.6, giving 223 x 187. A
    // corner outside the turned picture is white, and the centre is red.
    EXPECT_EQ(SizeOf(turned.Image), QSize(223, 187));
    ExpectColour(turned.Image, 0, 0, clWhite);
    ExpectColour(turned.Image, 111, 93, Red);

    // Zero and whole turns either way must leave the very same VipsImage, not just equal pixels,
    // so no rotation step runs for them.
    for (const float angle : {0.0f, 360.0f, -360.0f}) {
        SCOPED_TRACE(angle);
        job.PRotate = Turn(file, angle);
        TImageContext still = Loaded(SolidPicture(200, 100, Rgb(Red)), file);
        VipsImage* const before = still.Image.get_image();
        RunPipeline(still, job, TWriteMode::SeparateFiles);
        EXPECT_EQ(still.Image.get_image(), before);
    }
}
} // namespace
