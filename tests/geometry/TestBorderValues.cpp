/*
 * Tests the border arithmetic: per-side percents turned into pixels of a picture, side values
 * converted between pixel and percent units against the output size with each unit's limit
 * applied, and the blank-margin scale of the centre rule, whose x and y swap under rotation. Cases
 * are tables run in loops, each row named with SCOPED_TRACE so a failure shows which one broke.
 */
#include "geometry/BlankScale.h"
#include "geometry/BorderManager.h"
#include "geometry/BorderValues.h"
#include "geometry/ResizeManager.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

namespace {
// A border with the given unit and sides and ApplyBorder set; other fields keep their defaults.
TBorderInfo Border(TBorderMode unit, int left, int top, int right, int bottom) {
    TBorderInfo info;
    info.Left = left;
    info.Top = top;
    info.Right = right;
    info.Bottom = bottom;
    info.BorderMethod = unit;
    info.ApplyBorder = true;
    return info;
}

struct PixelsCase {
    const char* Name;
    TBorderInfo Info;
    QSize Picture;
    QMargins Pixels;
};

// A percent is taken of the matching side: left and right of the width, top and bottom of the
// height. Halves go to the even neighbour: 5 % of 250 is 12.5 and gives 12, 3 % of 250 is 7.5 and
// gives 8.
TEST(BorderPixels, PercentOfTheSidesHalvesToEven) {
    const PixelsCase cases[] = {
        {"TenPercent", Border(byPersent, 10, 10, 10, 10), {1000, 500}, {100, 50, 100, 50}},
        {"HalfRoundsToEven", Border(byPersent, 5, 5, 5, 5), {250, 250}, {12, 12, 12, 12}},
        {"HalfRoundsUpToEven", Border(byPersent, 3, 0, 0, 0), {250, 10}, {8, 0, 0, 0}},
        {"PerSide", Border(byPersent, 1, 2, 3, 4), {1000, 100}, {10, 2, 30, 4}},
        {"PixelsAsTheyStand", Border(byPixel, 7, 8, 9, 10), {5, 5}, {7, 8, 9, 10}},
    };
    for (const PixelsCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TKoBorderManager::BorderPixels(c.Info, c.Picture), c.Pixels);
    }
}

struct ChangeCase {
    const char* Name;
    QMargins Sides;
    QSize Output;
    TBorderMode From;
    TBorderMode To;
    QMargins Result;
};

TEST(BorderUnitChange, AdvancedSidesFollowTheOutputSize) {
    // Sides convert against the output size: 40 of 800 pixels is 5 %, 6 of 600 is 1 %, 20 of 800
    // is 2.5 % and gives 2, 60 of 800 is 7.5 % and gives 8. 600 of 800 is 75 % and is held to 50;
    // 50 % of 8000 is 4000 pixels and is held to 2000. With an empty output size the values stay
    // but are still held to the limit, so 400 becomes 50.
    const ChangeCase cases[] = {
        {"PixelsToPercent", {40, 30, 20, 6}, {800, 600}, byPixel, byPersent, {5, 5, 2, 1}},
        {"PercentToPixels", {5, 5, 3, 1}, {800, 600}, byPersent, byPixel, {40, 30, 24, 6}},
        {"HalvesToEven", {20, 0, 60, 0}, {800, 600}, byPixel, byPersent, {2, 0, 8, 0}},
        {"HeldToThePercentLimit", {600, 0, 0, 0}, {800, 600}, byPixel, byPersent, {50, 0, 0, 0}},
        {"HeldToThePixelLimit", {50, 0, 0, 0}, {8000, 600}, byPersent, byPixel, {2000, 0, 0, 0}},
        {"NoImageKeepsTheValues", {40, 30, 20, 10}, {}, byPixel, byPersent, {40, 30, 20, 10}},
        {"NoImageStillHeldToTheLimit", {400, 3, 2, 1}, {}, byPixel, byPersent, {50, 3, 2, 1}},
        {"SameUnit", {40, 30, 20, 10}, {800, 600}, byPixel, byPixel, {40, 30, 20, 10}},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ChangeBorderValue(c.Sides, c.Output, c.From, c.To), c.Result);
    }
}

TEST(BorderUnitChange, SimpleWidthFollowsTheOutputWidth) {
    EXPECT_EQ(ChangeSimpleBorderWidth(40, 800, byPixel, byPersent), 5);
    EXPECT_EQ(ChangeSimpleBorderWidth(5, 800, byPersent, byPixel), 40);
    // 5 % of 250 is 12.5, which goes to the even 12; with a zero width 40 stays and 900 is held to
    // 50.
    EXPECT_EQ(ChangeSimpleBorderWidth(5, 250, byPersent, byPixel), 12);
    EXPECT_EQ(ChangeSimpleBorderWidth(40, 0, byPixel, byPersent), 40);
    EXPECT_EQ(ChangeSimpleBorderWidth(900, 0, byPixel, byPersent), 50);
    // The limits values are held to: 2000 pixels or 50 percent per side.
    EXPECT_EQ(TBorderInfo::SideRange(byPixel).Max, 2000);
    EXPECT_EQ(TBorderInfo::SideRange(byPersent).Max, 50);
}

// A by-size resize to w x h with the centre rule, for the blank-margin tests.
TResizeInfo Center(float w, float h) {
    TBySizeInfo size;
    size.Width = w;
    size.Height = h;
    size.Rule = srCenter;
    return {rtBySize, size, 0, 0};
}

struct BlankCase {
    const char* Name;
    QSize Picture;
    QSize Bordered;
    QSize Resize;
    float X;
    float Y;
};

// Each value is the blank margin as a fraction of the canvas side: 1023 of 1024 columns leaves 1,
// 575 of 768 rows leaves 193. With a border the canvas grows to 1044 x 788 around a 1043 x 595
// picture, leaving the same 1 and 193. A picture that fills the canvas leaves none, and a zero
// canvas gives zero.
TEST(BlankScale, MarginsOfTheCenterCanvas) {
    const BlankCase cases[] = {
        {"Center", {1023, 575}, {1023, 575}, {1024, 768}, 1.0f / 1024, 193.0f / 768},
        {"CenterWithBorder", {1023, 575}, {1043, 595}, {1024, 768}, 1.0f / 1044, 193.0f / 788},
        {"FitHasNone", {1023, 575}, {1043, 595}, {1023, 575}, 0, 0},
        {"ZeroCanvas", {0, 0}, {0, 0}, {0, 0}, 0, 0},
    };
    for (const BlankCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TBlankScale scale = BorderBlankScale(c.Picture, c.Bordered, c.Resize);
        EXPECT_FLOAT_EQ(scale.x, c.X);
        EXPECT_FLOAT_EQ(scale.y, c.Y);
    }
}

TEST(BlankScale, FromTheResizeSettingsAndSwappedByAQuarterTurn) {
    const TResizeInfo info = Center(1024, 768);
    // 1920 x 1080 fitted into 1024 x 768 becomes 1024 x 576, leaving 192 of 768 rows blank and no
    // columns.
    const QSize picture = TKoResizeManager::GetResampleSize(1920, 1080, &info);
    const QSize resize = TKoResizeManager::GetResizeSize(1920, 1080, &info);
    const TBlankScale upright = BorderBlankScale(picture, picture, resize);
    EXPECT_FLOAT_EQ(upright.x, 0);
    EXPECT_FLOAT_EQ(upright.y, 192.0f / 768);

    const struct {
        float Angle;
        bool Swapped;
    } turns[] = {{0, false},    {90, true},    {-90, true},  {270, true}, {180, false},
                 {-360, false}, {89.5f, true}, {45, true},   {135, true}, {179.5f, false},
                 {0.4f, false}, {90.5f, true}, {-180, false}};
    // Turns nearer a quarter turn swap x and y: 45 and 135 swap, 0.4 and 179.5 do not, and
    // negative angles act like their positive counterparts.
    for (const auto& t : turns) {
        SCOPED_TRACE(t.Angle);
        const TBlankScale turned = RotateBlankScale(upright, t.Angle);
        EXPECT_EQ(turned.x, t.Swapped ? upright.y : upright.x);
        EXPECT_EQ(turned.y, t.Swapped ? upright.x : upright.y);
    }
}
} // namespace
