/*
 * Checks the sizes the manager computes for a resize setting through the static GetResizeSize and
 * GetResampleSize, both fed the source width, height and a settings pointer. BySize and ByPercent
 * build the settings, and each SizeCase holds a source and both expected sizes. The two sizes
 * agree except under the centre and crop rules, where the resize size is the box and the resample
 * size is the source fitted inside it or covering it. GetTargertSize then adds a border to the
 * resized size.
 */
#include "geometry/ResizeManager.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {
// The defaults give a pixel box that is never turned and may be enlarged or reduced.
TResizeInfo BySize(float w, float h, std::uint8_t rule, std::uint8_t unit = suPixel,
                   int resolution = 0, bool switchSides = false,
                   std::uint8_t mode = rmEnlargeOrReduce) {
    TBySizeInfo size;
    size.Width = w;
    size.Height = h;
    size.Rule = rule;
    size.Unit = unit;
    size.Resolution = resolution;
    size.Switch = switchSides;
    size.Mode = mode;
    return {rtBySize, size, 0, 0};
}

// Percent scaling rounds each side half to even with no minimum. At 50 percent, 45 and 47 give
// 22.5 and 23.5, hence 22 and 24, and 40 at 1 percent gives 0.4, hence 0.
TResizeInfo ByPercent(int percent) {
    return {rtByPercent, TByPercentInfo{percent, 1}, 0, 0};
}

// Resize and Resample are the expected results of GetResizeSize and GetResampleSize for Info
// applied to Source.
struct SizeCase {
    const char* Name;
    TResizeInfo Info;
    QSize Source;
    QSize Resize;
    QSize Resample;
};

class ResizeSizes : public testing::TestWithParam<SizeCase> {};

TEST_P(ResizeSizes, ResizeAndResampleSizes) {
    const SizeCase& c = GetParam();
    const int w = c.Source.width(), h = c.Source.height();
    // Fit scales both sides by the smaller box ratio and rounds half to even, keeping at least one
    // pixel. 1920×1080 into 1024×768 uses 1024/1920, so 1080 becomes 576. 6000×4000 into 1000
    // gives 666.67, hence 667. 4×1 into 10×10 scales by 2.5, so 1 gives 2.5, hence 2. 10000×1 into
    // 100 keeps 1 rather than 0. A source with a zero side gives the box.
    EXPECT_EQ(TKoResizeManager::GetResizeSize(w, h, &c.Info), c.Resize);
    // Under crop the source is scaled to cover the box. 1920×1080 into 1024×768 uses 768/1080, and
    // 1920 × 768/1080 = 1365.33 comes out as 1366, so the width still covers 1024. 1000×750 into
    // 800×800 gives 1066.67, hence 1067. Under centre the resample size is the fitted size,
    // 1024×576.
    EXPECT_EQ(TKoResizeManager::GetResampleSize(w, h, &c.Info), c.Resample);
}

// Other units become pixels through the resolution. 4×6 inches at 300 give 1200×1800, and 100×150
// mm at 300 give 100/25.4×300 = 1181.1 and 1771.7, hence 1181 and 1772. With Switch a portrait
// source turns the 800×600 box to 600×800, but a square source does not. Only-enlarge keeps a
// larger source, only-reduce keeps a smaller one, and a default TResizeInfo keeps the source size.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeSizes,
    testing::Values(
        SizeCase{"PercentHalvesToEven", ByPercent(50), {45, 47}, {22, 24}, {22, 24}},
        SizeCase{"OnePercentMayBeZero", ByPercent(1), {40, 40}, {0, 0}, {0, 0}},
        SizeCase{"HalfOf4000x3000", ByPercent(50), {4000, 3000}, {2000, 1500}, {2000, 1500}},
        SizeCase{"PercentLeavesTheSidesToRounding",
                 ByPercent(34),
                 {6000, 4000},
                 {2040, 1360},
                 {2040, 1360}},
        SizeCase{
            "FitMeetsTheBox", BySize(1024, 768, srFit), {1920, 1080}, {1024, 576}, {1024, 576}},
        SizeCase{"FitALandscapeInto2048",
                 BySize(2048, 2048, srFit),
                 {6000, 4000},
                 {2048, 1365},
                 {2048, 1365}},
        SizeCase{"FitAPortraitInto2048",
                 BySize(2048, 2048, srFit),
                 {4000, 6000},
                 {1365, 2048},
                 {1365, 2048}},
        SizeCase{"FitRoundsTheOtherSideUp",
                 BySize(1000, 1000, srFit),
                 {6000, 4000},
                 {1000, 667},
                 {1000, 667}},
        SizeCase{"FitHalfRoundsToEvenDown", BySize(10, 10, srFit), {4, 1}, {10, 2}, {10, 2}},
        SizeCase{"FitHalfRoundsToEvenUp", BySize(1, 1000, srFit), {2, 7}, {1, 4}, {1, 4}},
        SizeCase{"FitEnlargesATinyPicture",
                 BySize(2048, 2048, srFit),
                 {3, 2},
                 {2048, 1365},
                 {2048, 1365}},
        SizeCase{"FitKeepsOnePixel", BySize(100, 100, srFit), {10000, 1}, {100, 1}, {100, 1}},
        SizeCase{
            "FitOfAnEmptySourceIsTheBox", BySize(800, 600, srFit), {0, 50}, {800, 600}, {800, 600}},
        SizeCase{"Stretch", BySize(1024, 768, srStretch), {1920, 1080}, {1024, 768}, {1024, 768}},
        SizeCase{"CenterFitsInsideTheBox",
                 BySize(1024, 768, srCenter),
                 {1920, 1080},
                 {1024, 768},
                 {1024, 576}},
        SizeCase{
            "CropCoversTheBox", BySize(1024, 768, srCrop), {1920, 1080}, {1024, 768}, {1366, 768}},
        SizeCase{"CoverMeetsTheShortSide",
                 BySize(800, 800, srCrop),
                 {1000, 750},
                 {800, 800},
                 {1067, 800}},
        SizeCase{"Inches",
                 BySize(4, 6, srStretch, suInches, 300),
                 {100, 100},
                 {1200, 1800},
                 {1200, 1800}},
        SizeCase{"Millimetres",
                 BySize(100, 150, srStretch, suMm, 300),
                 {100, 100},
                 {1181, 1772},
                 {1181, 1772}},
        SizeCase{"SwitchTurnsTheBoxForPortraits",
                 BySize(800, 600, srStretch, suPixel, 0, true),
                 {3000, 4000},
                 {600, 800},
                 {600, 800}},
        SizeCase{"SwitchNeverTurnsForSquares",
                 BySize(800, 600, srStretch, suPixel, 0, true),
                 {4000, 4000},
                 {800, 600},
                 {800, 600}},
        SizeCase{"OnlyEnlargeKeepsALargerSource",
                 BySize(800, 600, srFit, suPixel, 0, false, rmOnlyEnlarge),
                 {4000, 3000},
                 {4000, 3000},
                 {4000, 3000}},
        SizeCase{"OnlyReduceKeepsASmallerSource",
                 BySize(800, 600, srFit, suPixel, 0, false, rmOnlyReduce),
                 {400, 300},
                 {400, 300},
                 {400, 300}},
        SizeCase{"OnlyReduceShrinksALargerSource",
                 BySize(800, 600, srFit, suPixel, 0, false, rmOnlyReduce),
                 {4000, 3000},
                 {800, 600},
                 {800, 600}},
        SizeCase{"OriginalSize", TResizeInfo{}, {640, 480}, {640, 480}, {640, 480}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A null settings pointer means no resizing, so both functions give the source size.
TEST(ResizeSizes, AbsentSettingsGiveTheSourceSize) {
    EXPECT_EQ(TKoResizeManager::GetResizeSize(640, 480, nullptr), QSize(640, 480));
    EXPECT_EQ(TKoResizeManager::GetResampleSize(640, 480, nullptr), QSize(640, 480));
}

TEST(TargetSize, AddsTheBorderAsItStands) {
    TImageInfo image;
    image.OriginalWidth = 4000;
    image.OriginalHeight = 3000;
    const TResizeInfo half = ByPercent(50);
    // Without border settings the target is the resized size, 4000×3000 at 50 percent giving
    // 2000×1500. Null resize settings give the original size.
    EXPECT_EQ(TKoResizeManager::GetTargertSize(&half, nullptr, image), QSize(2000, 1500));
    EXPECT_EQ(TKoResizeManager::GetTargertSize(nullptr, nullptr, image), QSize(4000, 3000));

    TBorderInfo border;
    border.Left = border.Right = border.Top = border.Bottom = 10;
    border.BorderMethod = byPersent;
    // The border counts only once ApplyBorder is set.
    EXPECT_EQ(TKoResizeManager::GetTargertSize(&half, &border, image), QSize(2000, 1500));
    border.ApplyBorder = true;
    // Each side's 10 is added as it stands, even under byPersent, rather than taken as a
    // percentage: 2000 + 10 + 10 = 2020 and 1500 + 20 = 1520. byPixel gives the same.
    EXPECT_EQ(TKoResizeManager::GetTargertSize(&half, &border, image), QSize(2020, 1520));
    border.BorderMethod = byPixel;
    EXPECT_EQ(TKoResizeManager::GetTargertSize(&half, &border, image), QSize(2020, 1520));
}
} // namespace
