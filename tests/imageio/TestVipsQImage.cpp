/*
 * Tests the bridge between vips images and QImage. PaintOnImage passes the picture to a painting
 * callback as a QImage and leaves the result in the same vips image, and ToQImage converts a
 * picture for display. The parameterised test paints a red rectangle on one- to four-band pictures
 * and checks the band count, the sRGB interpretation, the 8-bit format and a far, unpainted pixel.
 * The other tests check that resolution and metadata survive, that a cancel callback returning
 * true throws before the painter runs, and that alpha reaches the QImage.
 */
#include "imageio/VipsQImage.h"
#include "support/PictureFiles.h"
#include "support/TestPictures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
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
    // A width of 13 gives rows of 13, 26, 39 or 52 bytes, so a row stride that differs from width
    // times bands would show up in the far pixel.
    vips::VImage picture = SolidPicture(13, 10, c.Pixel); // rows of an odd number of bytes
    // The rectangle covers x 2 to 5 and y 3 to 7, so (3,4) lies inside it and the corner (12,9)
    // lies outside.
    PaintOnImage(picture, [](QImage& image) { QPainter(&image).fillRect(2, 3, 4, 5, Qt::red); },
                 {});
    EXPECT_EQ(picture.bands(), c.Bands);
    EXPECT_EQ(picture.interpretation(), VIPS_INTERPRETATION_sRGB);
    EXPECT_EQ(picture.format(), VIPS_FORMAT_UCHAR);
    const std::vector<double> red = PixelAt(picture, 3, 4);
    // Only the first three bands are compared, because the alpha cases carry a fourth band that is
    // checked separately.
    EXPECT_EQ(std::vector<double>(red.begin(), red.begin() + 3), (std::vector<double>{255, 0, 0}));
    if (c.Bands == 4) {
        EXPECT_EQ(red[3], 255);
    }
    // Grey 77 comes back as 77,77,77, and any alpha value such as 128 or 40 stays as it was.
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
    // Unequal x and y resolutions would catch a swap of the two.
    vips::VImage picture = SolidPicture(8, 8, {1, 2, 3})
                               .copy(vips::VImage::option()->set("xres", 11.811)->set("yres", 5.9));
    picture.set("orvelle-note", "kept");
    const QByteArray xmp("<x:xmpmeta/>");
    vips_image_set_blob_copy(picture.get_image(), VIPS_META_XMP_NAME, xmp.constData(),
                             size_t(xmp.size()));
    // An empty painter still makes the round trip, so any loss of resolution or metadata comes
    // from the bridge itself.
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
    // The cancel callback returns true at once, so the computation of the 4000 by 3000 gradient is
    // stopped with a VError before the painter is called.
    EXPECT_THROW(PaintOnImage(
                     picture, [&painted](QImage&) { painted = true; }, [] { return true; }),
                 vips::VError);
    EXPECT_FALSE(painted);
    // Clears the text the failure left in vips's error buffer, so it does not show up in later
    // messages.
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
} // namespace
