/*
 * Checks the size arithmetic and the rendering of the preview pipeline. BySize, ByPercent and
 * Border build the resize and border settings that the cases use; the OutputSize cases pass them
 * to GetOutputSize, or pass null where a case has none. The RenderedPreview cases render a
 * one-colour reduced copy against the original's size, the settings and the view. They compare the
 * picture size, whether it was fitted, the zoom and the blank margins. Two last tests check that a
 * border is drawn at preview scale and that a picture whose pixels fail gives an error.
 */
#include "preview/PreviewPipeline.h"

#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {
// Rule is one of srFit, srCenter or srCrop in the cases below; Width and Height are the box.
TResizeInfo BySize(float w, float h, std::uint8_t rule) {
    TBySizeInfo size;
    size.Width = w;
    size.Height = h;
    size.Rule = rule;
    return {rtBySize, size, 0, 0};
}

TResizeInfo ByPercent(int percent) {
    return {rtByPercent, TByPercentInfo{percent, rfBilinear}, 0, 0};
}

// The same width on all four sides, counted by byPixel or byPersent.
TBorderInfo Border(int width, int method) {
    TBorderInfo border;
    border.Left = border.Right = border.Top = border.Bottom = width;
    border.BorderMethod = method;
    border.ApplyBorder = true;
    return border;
}

struct OutputSizeCase {
    const char* Name;
    QSize Origin;
    // An empty optional is passed on as a null pointer, meaning no resize or no border.
    std::optional<TResizeInfo> Resize;
    std::optional<TBorderInfo> Border;
    QSize Output;
};

void PrintTo(const OutputSizeCase& c, std::ostream* os) {
    *os << c.Name;
}

class OutputSize : public testing::TestWithParam<OutputSizeCase> {};

TEST_P(OutputSize, IsTheResizeSizeGrownByTheBorder) {
    const OutputSizeCase& c = GetParam();
    EXPECT_EQ(
        GetOutputSize(c.Origin, c.Resize ? &*c.Resize : nullptr, c.Border ? &*c.Border : nullptr),
        c.Output);
}

// A pixel border of 10 adds 20 each way. Fit: 1920 x 1080 into 1024 x 768 is 1024 x 576; five
// percent a side is 51.2 and 28.8, rounded to 51 and 29, so 102 and 58 are added.
INSTANTIATE_TEST_SUITE_P(
    Preview, OutputSize,
    testing::Values(
        OutputSizeCase{"OriginalWithPixelBorder", {640, 480}, {}, Border(10, byPixel), {660, 500}},
        OutputSizeCase{"OriginalWithoutBorder", {640, 480}, {}, {}, {640, 480}},
        OutputSizeCase{"FitWithPercentBorder",
                       {1920, 1080},
                       BySize(1024, 768, srFit),
                       Border(5, byPersent),
                       {1024 + 102, 576 + 58}},
        // The Center canvas grows by the border of the 1024 x 576 picture inside it: 102.4
        // and 57.6 a side round to 102 and 58, where the sums would give 205 and 115.
        OutputSizeCase{"CenterWithPercentBorder",
                       {1920, 1080},
                       BySize(1024, 768, srCenter),
                       Border(10, byPersent),
                       {1024 + 204, 768 + 116}},
        OutputSizeCase{"BorderSwitchedOff",
                       {640, 480},
                       {},
                       [] {
                           TBorderInfo off = Border(10, byPixel);
                           // With ApplyBorder off the widths are ignored and the original size
                           // stands.
                           off.ApplyBorder = false;
                           return off;
                       }(),
                       {640, 480}}),
    [](const testing::TestParamInfo<OutputSizeCase>& info) { return info.param.Name; });

TEST(PreviewBorder, PercentOfTheOutputScaledToThePreview) {
    const TBorderInfo tenPercent = Border(10, byPersent);
    // Ten percent of the 1000 x 800 output is 100 and 80 a side; the preview is half as large, so
    // 50 and 40.
    EXPECT_EQ(GetPreviewBorder({1000, 800}, nullptr, &tenPercent, {500, 400}),
              QMargins(50, 40, 50, 40));
    const TBorderInfo pixels = Border(12, byPixel);
    // Twelve pixels of a 1600-wide output on an 800-wide preview are 6.
    EXPECT_EQ(GetPreviewBorder({1600, 1200}, nullptr, &pixels, {800, 600}), QMargins(6, 6, 6, 6));
}

struct RenderCase {
    const char* Name;
    QSize Origin;
    QSize Reduced; // the cached copy
    TPreviewSettings Settings;
    QSize View;
    QSize Picture; // the preview picture
    // True when the preview had to shrink to the view; the zoom is then not compared.
    bool Fited;
    double Zoom;
    // Fractions of the preview's width and height that are blank canvas; 800 x 450 inside 800 x
    // 600 leaves 150 of 600 rows blank, a quarter.
    float BlankX, BlankY;
};

void PrintTo(const RenderCase& c, std::ostream* os) {
    *os << c.Name;
}

class RenderedPreview : public testing::TestWithParam<RenderCase> {};

TEST_P(RenderedPreview, HasTheSizeZoomAndBlankMarginsOfTheOutput) {
    const RenderCase& c = GetParam();
    const TResult<TPreviewImage> rendered =
        RenderPreview(SolidPicture(c.Reduced.width(), c.Reduced.height(), {90, 120, 150}), c.Origin,
                      c.Settings, c.View);
    ASSERT_TRUE(rendered.ok()) << rendered.error().toStdString();
    const TPreviewImage& image = rendered.value();
    EXPECT_EQ(QSize(image.Picture.width(), image.Picture.height()), c.Picture);
    EXPECT_EQ(image.FFited, c.Fited);
    if (!c.Fited) {
        EXPECT_DOUBLE_EQ(image.Zoom, c.Zoom);
    }
    EXPECT_FLOAT_EQ(image.FBlankScale.x, c.BlankX);
    EXPECT_FLOAT_EQ(image.FBlankScale.y, c.BlankY);
}

// Zoom is the output's size over the preview's. The Center cases show 1024 as 800, which is 128
// percent, and the turned 1000 x 500 shows as 400 x 800, which is 125 percent. A case is fitted
// when its output, such as 2000 x 1500 in a 1000 x 800 view or a turned 500 x 1000 in a 600-high
// view, is larger than the view.
INSTANTIATE_TEST_SUITE_P(
    Preview, RenderedPreview,
    testing::Values(
        // 2000 x 1500 fits the view: the 800 x 600 preview is shown at 250 percent.
        RenderCase{"HalfOf4000x3000Fits",
                   {4000, 3000},
                   {800, 600},
                   {ByPercent(50), {}, {}, 0},
                   {2100, 1600},
                   {800, 600},
                   false,
                   250,
                   0,
                   0},
        RenderCase{"HalfOf4000x3000IsFitted",
                   {4000, 3000},
                   {800, 600},
                   {ByPercent(50), {}, {}, 0},
                   {1000, 800},
                   {800, 600},
                   true,
                   0,
                   0,
                   0},
        // 1024 x 576 inside 1024 x 768, shown as 800 x 450 inside 800 x 600.
        RenderCase{"CenterCanvasBlankFractions",
                   {1920, 1080},
                   {800, 450},
                   {BySize(1024, 768, srCenter), {}, {}, 0},
                   {1200, 900},
                   {800, 600},
                   false,
                   128,
                   0,
                   150.0f / 600},
        // Turned, 1000 x 500 becomes 500 x 1000 and fits a tall view.
        RenderCase{"QuarterTurnComparesWithTheSwappedView",
                   {1000, 500},
                   {800, 400},
                   {{}, {}, {}, 90},
                   {600, 1100},
                   {400, 800},
                   false,
                   125,
                   0,
                   0},
        RenderCase{"QuarterTurnTooTallIsFitted",
                   {1000, 500},
                   {800, 400},
                   {{}, {}, {}, 90},
                   {1100, 600},
                   {400, 800},
                   true,
                   0,
                   0,
                   0},
        // The Center fractions turn with the picture.
        RenderCase{"TurnedCenterExchangesTheFractions",
                   {1920, 1080},
                   {800, 450},
                   {BySize(1024, 768, srCenter), {}, {}, -90},
                   {1200, 1200},
                   {600, 800},
                   false,
                   128,
                   150.0f / 600,
                   0},
        RenderCase{"CropFillsTheBox",
                   {1920, 1080},
                   {800, 450},
                   {BySize(600, 600, srCrop), {}, {}, 0},
                   {1000, 1000},
                   {600, 600},
                   false,
                   100,
                   0,
                   0}),
    [](const testing::TestParamInfo<RenderCase>& info) { return info.param.Name; });

// Ten percent of a 1000 x 500 output is 100 pixels a side, 80 on its 800-wide preview.
TEST(RenderedPreview, BorderIsDrawnAtPreviewScale) {
    TPreviewSettings settings;
    settings.Resize = ByPercent(50);
    settings.Border = Border(10, byPersent);
    // Black against the 250 grey copy, so the border's edge can be found.
    settings.Border->Color = clBlack;
    const TResult<TPreviewImage> rendered = RenderPreview(SolidPicture(800, 400, {250, 250, 250}),
                                                          {2000, 1000}, settings, {2000, 2000});
    ASSERT_TRUE(rendered.ok()) << rendered.error().toStdString();
    const TPreviewImage& image = rendered.value();
    // 50 percent of 2000 x 1000 is 1000 x 500; 100 and 50 a side make 1200 x 600.
    EXPECT_EQ(image.OutputSize, QSize(1200, 600));
    // The 800 x 400 copy is 80 percent of the 1000 x 500 picture, so the 1200-wide output is 960
    // wide on the preview.
    ASSERT_EQ(image.Picture.width(), 960);
    // Columns 0 to 79 are border; column 80 is the first column of the picture.
    EXPECT_EQ(PixelAt(image.Picture, 79, 200), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(PixelAt(image.Picture, 80, 200), (std::vector<double>{250, 250, 250}));
    // 1200 over 960 is 125 percent.
    EXPECT_DOUBLE_EQ(image.Zoom, 125);
}

// A picture whose pixels cannot be computed, a PNG cut in half, gives the library's reason
// instead of an exception.
TEST(RenderedPreview, FailingPictureGivesTheLibrarysReason) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage picture(400, 300, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    picture.save(&buffer, "PNG", 100);
    png.truncate(png.size() / 2);
    // vips reads only the header here; the missing half is met when RenderPreview computes pixels,
    // and fail turns the damage into an error there.
    const vips::VImage cut = vips::VImage::new_from_buffer(
        png.constData(), png.size(), "", vips::VImage::option()->set("fail", true));
    const TResult<TPreviewImage> rendered = RenderPreview(cut, {400, 300}, {}, {800, 800});
    ASSERT_FALSE(rendered.ok());
    EXPECT_FALSE(rendered.error().isEmpty());
}
} // namespace
