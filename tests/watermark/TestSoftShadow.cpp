/*
 * Tests the soft shadow: the Gaussian kernel's reach and fixed-point weights for a range of radii,
 * and what ShadowPRoc does to the alpha and colours of an ARGB picture. The kernel cases are
 * parameterised through KernelCase, and PrintTo and the name lambda turn each case into its name.
 * The picture tests build a red silhouette with Silhouette, run ShadowPRoc once and read chosen
 * pixels.
 */
#include "watermark/ShadowBlur.h"

#include <gtest/gtest.h>

#include <numeric>

namespace {
struct KernelCase {
    const char* Name;
    long double Radius;
    int Reach;
    int Centre; // w(0)
    int Next;   // w(1)
};
void PrintTo(const KernelCase& c, std::ostream* os) {
    *os << c.Name;
}

class GaussianKernel : public testing::TestWithParam<KernelCase> {};

TEST_P(GaussianKernel, WeightsAndReach) {
    const KernelCase& c = GetParam();
    const auto kernel = TKoTextShadowPRoc::Kernel(c.Radius);
    EXPECT_EQ(kernel.Reach, c.Reach);
    EXPECT_EQ(kernel.Weight(0), c.Centre);
    EXPECT_EQ(kernel.Weight(1), c.Next);
    EXPECT_EQ(kernel.Weight(-1), c.Next);
    // The last-weight check is skipped for a reach of 1, where only the centre weight exists, and
    // for a reach at MaxReach.
    if (c.Reach > 1 && c.Reach < TKoTextShadowPRoc::MaxReach) {
        EXPECT_NE(kernel.Weight(c.Reach), 0);
        EXPECT_EQ(kernel.Weight(c.Reach + 1), 0);
    }
    const int sum = std::accumulate(kernel.Weights.begin(), kernel.Weights.end(), 0);
    // The weights are fixed point with 65536 as one, and rounding each weight lets the total drift
    // by a few units. For radius 1, the centre and its two neighbours give 26145 + 2 × 15858 =
    // 57861, and taps out to reach 4 supply the remaining 7675 or so.
    EXPECT_NEAR(sum, 65536, 4);
}

INSTANTIATE_TEST_SUITE_P(Radii, GaussianKernel,
                         testing::Values(KernelCase{"Tiny", 0.1L, 1, 65536, 0},
                                         KernelCase{"One", 1, 4, 26145, 15858},
                                         KernelCase{"Four", 4, 17, 6536, 6335},
                                         KernelCase{"Ten", 10, 41, 2615, 2601},
                                         KernelCase{"Forty", 40, 100, 662, 661}),
                         [](const auto& info) { return std::string(info.param.Name); });

constexpr TGPColor ShadowColour = 0xFF336699;

// An ARGB picture whose alpha is opaque where inside(x, y) holds; visible pixels are red.
template <class Inside> QImage Silhouette(int width, int height, Inside inside) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, inside(x, y) ? 0xFFFF0000u : 0x00000000u);
    return image;
}

TEST(SoftShadow, NoRadiusKeepsHardEdgesAndColoursTheClearPixels) {
    // A radius of 0.1 gives the Tiny kernel, whose only weight is 65536 at the centre, so it must
    // behave like no blur at all.
    for (long double radius : {0.0L, 0.1L}) {
        SCOPED_TRACE(double(radius));
        QImage image = Silhouette(9, 7, [](int x, int) { return x >= 4; });
        TKoTextShadowPRoc().ShadowPRoc(image, radius, ShadowColour, 1);
        // Column 3 is the last clear column and column 4 the first opaque one. The clear pixel
        // takes the shadow's RGB with alpha 0, and the opaque pixel keeps its red.
        EXPECT_EQ(image.pixel(3, 3), 0x00336699u);
        EXPECT_EQ(image.pixel(4, 3), 0xFFFF0000u);
    }
}

TEST(SoftShadow, BlursAlphaAndKeepsColours) {
    QImage image = Silhouette(40, 9, [](int x, int) { return x >= 20; });
    TKoTextShadowPRoc().ShadowPRoc(image, 4, ShadowColour, 1);
    EXPECT_EQ(image.size(), QSize(40, 9));
    EXPECT_EQ(image.format(), QImage::Format_ARGB32);
    // The step becomes a ramp through one half around the edge.
    EXPECT_LT(qAlpha(image.pixel(19, 4)), 128);
    // The step lies between columns 19 and 20, and the kernel is symmetric, so the ramp crosses
    // one half between them.
    EXPECT_GT(qAlpha(image.pixel(20, 4)), 128);
    // Column 17 is within reach 17 of the opaque side, so it picks up some alpha. Column 0 is 20
    // columns from the first opaque column, beyond the reach, so it stays clear.
    EXPECT_GT(qAlpha(image.pixel(17, 4)), 0);
    EXPECT_EQ(qAlpha(image.pixel(0, 4)), 0);
    // The RGB of a pixel follows what it was before the blur: formerly clear pixels get the shadow
    // colour, and opaque ones keep their own.
    EXPECT_EQ(image.pixel(18, 4) & 0xFFFFFFu, 0x336699u);
    EXPECT_EQ(image.pixel(21, 4) & 0xFFFFFFu, 0xFF0000u);
}

// Beyond the border the edge pixels repeat, so text that touches the border does not fade.
TEST(SoftShadow, ExtendsTheEdges) {
    QImage full = Silhouette(50, 30, [](int, int) { return true; });
    TKoTextShadowPRoc().ShadowPRoc(full, 10, ShadowColour, 1);
    for (QPoint p : {QPoint(0, 0), QPoint(49, 29), QPoint(25, 0)})
        EXPECT_EQ(qAlpha(full.pixel(p)), 255);

    QImage left = Silhouette(100, 30, [](int x, int) { return x < 30; });
    TKoTextShadowPRoc().ShadowPRoc(left, 10, ShadowColour, 1);
    // The ink is 30 columns wide and radius 10 reaches 41. Column 0 therefore sees repeated opaque
    // pixels to its left and loses only a sliver of tail weight from the clear side 30 columns
    // away.
    EXPECT_GE(qAlpha(left.pixel(0, 15)), 253);
    EXPECT_NEAR(qAlpha(left.pixel(29, 15)), 128, 12);
}

TEST(SoftShadow, TransparentStaysTransparentInTheShadowColour) {
    QImage image = Silhouette(20, 20, [](int, int) { return false; });
    TKoTextShadowPRoc().ShadowPRoc(image, 5, ShadowColour, 1);
    // With no ink at all, every pixel keeps alpha 0 and takes the shadow's RGB.
    for (QPoint p : {QPoint(0, 0), QPoint(10, 10), QPoint(19, 19)})
        EXPECT_EQ(image.pixel(p), 0x00336699u);
}
} // namespace
