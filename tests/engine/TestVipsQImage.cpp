/*
 * Tests the bridge between vips pictures and QImage, and the loading of watermark pictures.
 * PaintOnImage hands a vips picture to a drawing callback as a QImage and puts the result back
 * into the picture. The tests check that bands, format, metadata and untouched pixels survive that
 * round trip, and that a cancel throws before anything is drawn. ToQImage is checked for keeping
 * alpha. LoadWatermarkPicture is checked for its limits, its failures and its size bound. Tests
 * that provoke vips failures clear the vips error buffer at their end.
 */
#include "EngineTestSupport.h"
#include "engine/UnitVipsQImage.h"
#include "engine/UnitWatermarkRun.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"

#include <QFile>
#include <QPainter>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
// One source pixel format and what painting must leave behind. Bands is 4 exactly when the source
// has alpha.
struct BridgeCase {
    const char* Name;
    std::vector<double> Pixel; // the source's pixel
    int Bands;                 // after painting
    std::vector<double> Kept;  // an unpainted pixel after painting
};

class PaintOnImageBands : public testing::TestWithParam<BridgeCase> {};

// Painting keeps every pixel it does not touch exactly, keeps alpha and turns grey into
// colour.
TEST_P(PaintOnImageBands, PaintsInPlaceAndKeepsTheRest) {
    const BridgeCase& c = GetParam();
    vips::VImage picture = SolidPicture(13, 10, c.Pixel); // rows of an odd number of bytes
    // The red fill covers x 2 to 5 and y 3 to 7. Pixel (3, 4) lies inside it, while (12, 9), the
    // last pixel of the 13 x 10 picture, lies outside.
    PaintOnImage(picture, [](QImage& image) { QPainter(&image).fillRect(2, 3, 4, 5, Qt::red); },
                 {});
    EXPECT_EQ(picture.bands(), c.Bands);
    EXPECT_EQ(picture.interpretation(), VIPS_INTERPRETATION_sRGB);
    EXPECT_EQ(picture.format(), VIPS_FORMAT_UCHAR);
    const std::vector<double> red = PixelAt(picture, 3, 4);
    EXPECT_EQ(std::vector<double>(red.begin(), red.begin() + 3), (std::vector<double>{255, 0, 0}));
    if (c.Bands == 4) {
        EXPECT_EQ(red[3], 255);
    }
    // For grey sources the untouched pixel comes back with the grey repeated in all three colour
    // bands: 77 becomes 77, 77, 77, and an alpha of 40 follows as the fourth band.
    EXPECT_EQ(PixelAt(picture, 12, 9), c.Kept);
}

INSTANTIATE_TEST_SUITE_P(
    Bridge, PaintOnImageBands,
    testing::Values(BridgeCase{"Colour", {10, 200, 90}, 3, {10, 200, 90}},
                    BridgeCase{"ColourWithAlpha", {10, 200, 90, 128}, 4, {10, 200, 90, 128}},
                    BridgeCase{"Grey", {77}, 3, {77, 77, 77}},
                    BridgeCase{"GreyWithAlpha", {77, 40}, 4, {77, 77, 77, 40}}),
    [](const testing::TestParamInfo<BridgeCase>& info) { return info.param.Name; });

TEST(PaintOnImage, KeepsResolutionAndMetadata) {
    // Non-default resolutions, so a bridge that reset them would show up in the comparisons below.
    vips::VImage picture = SolidPicture(8, 8, {1, 2, 3})
                               .copy(vips::VImage::option()->set("xres", 11.811)->set("yres", 5.9));
    picture.set("orvelle-note", "kept");
    const QByteArray xmp("<x:xmpmeta/>");
    // The XMP packet is attached as a blob under vips' standard XMP name, and its bytes are
    // compared after painting.
    vips_image_set_blob_copy(picture.get_image(), VIPS_META_XMP_NAME, xmp.constData(),
                             size_t(xmp.size()));
    // The callback draws nothing, so any metadata lost here is lost by the round trip itself.
    PaintOnImage(picture, [](QImage&) {}, {});
    EXPECT_DOUBLE_EQ(picture.xres(), 11.811);
    EXPECT_DOUBLE_EQ(picture.yres(), 5.9);
    EXPECT_STREQ(picture.get_string("orvelle-note"), "kept");
    size_t size = 0;
    const void* blob = picture.get_blob(VIPS_META_XMP_NAME, &size);
    EXPECT_EQ(QByteArray(static_cast<const char*>(blob), int(size)), xmp);
    EXPECT_EQ(picture.width(), 8);
}

TEST(PaintOnImage, CancelStopsTheComputationAndDrawsNothing) {
    vips::VImage picture = Gradient(4000, 3000);
    bool painted = false;
    // The cancel callback returns true from the start, so PaintOnImage must throw vips::VError and
    // never call the drawing callback.
    EXPECT_THROW(PaintOnImage(
                     picture, [&painted](QImage&) { painted = true; }, [] { return true; }),
                 vips::VError);
    EXPECT_FALSE(painted);
    // Drops the error text the cancelled computation left in vips, so that later tests start with
    // an empty buffer.
    vips_error_clear();
}

TEST(ToQImage, KeepsTheTransparency) {
    const QImage image =
        ToQImage(WithRect(SolidPicture(6, 4, {200, 100, 50, 255}), 0, 0, 2, 2, {255, 0, 0, 128}));
    EXPECT_TRUE(image.hasAlphaChannel());
    EXPECT_EQ(image.size(), QSize(6, 4));
    EXPECT_EQ(image.pixel(5, 3), qRgba(200, 100, 50, 255));
    EXPECT_EQ(image.pixel(1, 1), qRgba(255, 0, 0, 128));
}

class WatermarkPicture : public testing::Test {
protected:
    TTempHome home;
    QString file(const QString& name) const { return home.path() + QLatin1Char('/') + name; }
};

// The picture of an image watermark goes through the conversion's own loader.
TEST_F(WatermarkPicture, ReadsWhatTheEngineReadsWithinItsLimits) {
    const QString logo =
        SavePicture(SolidPicture(30, 20, {0, 0, 255, 100}), file(QStringLiteral("logo.png")));
    // In this file a failed load is a null QImage, as the loop below checks.
    const QImage picture = LoadWatermarkPicture(logo, {}, {});
    EXPECT_EQ(picture.size(), QSize(30, 20));
    EXPECT_EQ(qAlpha(picture.pixel(3, 3)), 100);

    const QString text = home.writeFile(QStringLiteral("logo.jpg"), "not a picture");
    const QString fifo = file(QStringLiteral("fifo.png"));
    // A named pipe exists as a path but is not a regular file; the assertion stops the test if it
    // cannot be made.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    TDecodeLimits small;
    // 500 pixels is below the logo's 30 x 20 = 600, so a picture that loads with no limits must
    // now be refused.
    small.MaxPixels = 500;
    struct Case {
        const char* Name;
        QString Path;
        TDecodeLimits Limits;
    };
    const Case unreadable[] = {{"not a picture", text, {}},
                               {"missing", file(QStringLiteral("gone.png")), {}},
                               {"not a regular file", fifo, {}},
                               {"above the pixel cap", logo, small}};
    for (const Case& c : unreadable) {
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(LoadWatermarkPicture(c.Path, c.Limits, {}).isNull());
    }
    vips_error_clear();
}

// A logo above the size bound of output layers is reduced as the layer would reduce it.
TEST_F(WatermarkPicture, LargePictureIsReducedToTheBound) {
    const QString wide =
        SavePicture(SolidPicture(12000, 120, {9, 9, 9}), file(QStringLiteral("wide.png")));
    // The 12000 x 120 picture comes out at 6000 x 60, both sides halved so the shape is kept. The
    // 5999-wide picture is returned untouched.
    EXPECT_EQ(LoadWatermarkPicture(wide, {}, {}).size(), QSize(6000, 60));
    const QString under =
        SavePicture(SolidPicture(5999, 20, {9, 9, 9}), file(QStringLiteral("under.png")));
    EXPECT_EQ(LoadWatermarkPicture(under, {}, {}).size(), QSize(5999, 20));
}
} // namespace
