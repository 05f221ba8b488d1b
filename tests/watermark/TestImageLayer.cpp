/*
 * Tests how an image layer prepares the picture it is given for a source path. Each case loads a
 * picture through UpdateSrcFile and checks the size and format, the starting box, the drawn
 * opacity, and what failures keep or drop. TPictureFile provides a real path, while the picture
 * itself is passed in memory.
 */
#include "watermark/ImageLayer.h"

#include "watermark/LayerFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
struct BoundCase {
    const char* Name;
    // Passed to SetThumbSize as both bounds.
    int Thumb;
    QSize Picture;
    QSize Prepared;
};
void PrintTo(const BoundCase& c, std::ostream* os) {
    *os << c.Name;
}

class ImageLayerBound : public testing::TestWithParam<BoundCase> {};

TEST_P(ImageLayerBound, ReducesPicturesThatReachTheBound) {
    const BoundCase& c = GetParam();
    const TPictureFile file;
    TKoImageLayer layer;
    layer.SetThumbSize(c.Thumb, c.Thumb);
    ASSERT_TRUE(layer.UpdateSrcFile(file.Path(), SolidImage(c.Picture.width(), c.Picture.height(),
                                                            Qt::green, QImage::Format_RGB32)));
    // Pictures over the bound are scaled to fit it, keeping the ratio.
    EXPECT_EQ(layer.Bmp().size(), c.Prepared);
    // The prepared picture is premultiplied ARGB, whatever format went in.
    EXPECT_EQ(layer.Bmp().format(), QImage::Format_ARGB32_Premultiplied);
    // The box starts at the prepared picture's size and ratio.
    EXPECT_EQ(layer.Width(), c.Prepared.width());
    EXPECT_EQ(layer.Height(), c.Prepared.height());
    EXPECT_FLOAT_EQ(layer.Ratio(), float(c.Prepared.width()) / float(c.Prepared.height()));
    EXPECT_EQ(layer.SrcFile(), file.Path());
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ImageLayerBound,
    testing::Values(BoundCase{"ReachingTheBoundIsCopied", 1000, {1000, 600}, {1000, 600}},
                    BoundCase{"BelowTheBoundAsLoaded", 1000, {999, 999}, {999, 999}},
                    BoundCase{"WideHalved", 1000, {2000, 10}, {1000, 5}},
                    BoundCase{"NeverZeroHigh", 1000, {4000, 2}, {1000, 1}},
                    BoundCase{"OutputBound", 6000, {6500, 650}, {6000, 600}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ImageLayer, MinimumBoxFollowsTheRatio) {
    const TPictureFile file;
    TKoImageLayer wide, tall;
    wide.UpdateSrcFile(file.Path(), SolidImage(400, 100, Qt::red));
    tall.UpdateSrcFile(file.Path(), SolidImage(100, 400, Qt::red));
    // A 4:1 picture gives a smallest box of 4 by 1; the 1:4 one is the reverse.
    EXPECT_EQ(wide.MinWidth(), 4);
    EXPECT_EQ(wide.MinHeight(), 1);
    EXPECT_EQ(tall.MinWidth(), 1);
    EXPECT_EQ(tall.MinHeight(), 4);
}

TEST(ImageLayer, PalettePicturesAreDrawnFromAThirtyTwoBitCopy) {
    const TPictureFile file;
    QImage palette(2000, 1000, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(200, 10, 10), qRgb(10, 10, 200)});
    palette.fill(1);
    TKoImageLayer layer;
    ASSERT_TRUE(layer.UpdateSrcFile(file.Path(), palette));
    // Without SetThumbSize, the 2000 by 1000 picture comes out halved to 1000 by 500.
    EXPECT_EQ(layer.Bmp().size(), QSize(1000, 500));
    // The palette's second colour survives the conversion and scaling.
    EXPECT_EQ(layer.Bmp().pixel(10, 10), qRgb(10, 10, 200));
}

// A translucent picture keeps its alpha; the layer's opacity multiplies it.
TEST(ImageLayer, OpacityMultipliesThePicturesAlpha) {
    const TPictureFile file;
    TKoImageLayer layer;
    layer.UpdateSrcFile(file.Path(),
                        SolidImage(10, 10, QColor(0, 0, 0, 128), QImage::Format_ARGB32));
    EXPECT_EQ(qAlpha(layer.Bmp().pixel(5, 5)), 128);
    layer.SetOpacity(50);
    QImage surface = SolidImage(10, 10, Qt::white, QImage::Format_RGB32);
    QPainter painter(&surface);
    layer.Render(painter, QPointF(0, 0));
    painter.end();
    // White under a quarter of black.
    EXPECT_NEAR(qRed(surface.pixel(5, 5)), 191, 2);
}

TEST(ImageLayer, FailuresKeepOrDropThePicture) {
    const TPictureFile file;
    TKoImageLayer layer;
    ASSERT_TRUE(layer.UpdateSrcFile(file.Path(), SolidImage(30, 20, Qt::red)));
    // A name that names no file changes nothing and reports the earlier picture.
    EXPECT_TRUE(layer.UpdateSrcFile(QStringLiteral("/no/such/picture.png"), QImage()));
    EXPECT_EQ(layer.Bmp().size(), QSize(30, 20));
    EXPECT_EQ(layer.SrcFile(), file.Path());
    // A file that could not be read as a picture loses it; the box keeps its size.
    EXPECT_FALSE(layer.UpdateSrcFile(file.Path(), QImage()));
    EXPECT_TRUE(layer.Bmp().isNull());
    EXPECT_EQ(layer.Width(), 30);
    layer.UpdateSrcFile(file.Path(), SolidImage(30, 20, Qt::red));
    // Init clears a picture that loaded successfully.
    layer.Init();
    EXPECT_TRUE(layer.Bmp().isNull());
}
} // namespace
