/*
 * Parameterised tests for four watermark-editing helpers: the rotation angle of a drag, the
 * alignment anchor and offsets a placed box implies, the scale percent a box implies, and the
 * resize cursor shown over a handle. Each suite pairs a case struct with a PrintTo overload and a
 * name generator. gtest finds PrintTo by argument-dependent lookup and uses it to print the case
 * name in failure messages. The generator turns each case's Name into the test name, so names must
 * stay unique and hold only letters, digits or underscores.
 */
#include "watermark/WatermarkEditing.h"

#include <gtest/gtest.h>

namespace {
struct AngleCase {
    const char* Name;
    // Offset of the cursor from the pivot in screen coordinates, where y grows downwards, so the
    // Above case has a negative Dy.
    double Dx, Dy;
    // Expected angle lies in [0, 360), so the Left case expects 270 rather than -90.
    double Degrees;
};

void PrintTo(const AngleCase& c, std::ostream* os) {
    *os << c.Name;
}

class RotationDrag : public testing::TestWithParam<AngleCase> {};

// The handle points from the pivot towards the cursor, clockwise from straight up.
TEST_P(RotationDrag, AngleFromThePivot) {
    const AngleCase& c = GetParam();
    // The tolerance absorbs floating-point rounding in the computed angle, so exact quarter and
    // eighth turns still compare equal.
    EXPECT_NEAR(DragAngle(c.Dx, c.Dy), c.Degrees, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    Cursor, RotationDrag,
    testing::Values(AngleCase{"Above", 0, -50, 0}, AngleCase{"Right", 50, 0, 90},
                    AngleCase{"Below", 0, 50, 180}, AngleCase{"Left", -50, 0, 270},
                    AngleCase{"UpRight", 50, -50, 45}, AngleCase{"DownRight", 50, 50, 135},
                    AngleCase{"DownLeft", -50, 50, 225}, AngleCase{"UpLeft", -50, -50, 315}),
    [](const testing::TestParamInfo<AngleCase>& info) { return info.param.Name; });

struct AlignCase {
    const char* Name;
    QPointF Corner;
    TAlignMode Mode;
    int OffsetX, OffsetY;
};

void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.Name;
}

class AlignFromTheBox : public testing::TestWithParam<AlignCase> {};

// A 100 x 50 box in a 400 x 200 area: the nearest anchor and the offsets that put it back.
TEST_P(AlignFromTheBox, NearestAnchorAndItsOffsets) {
    const AlignCase& c = GetParam();
    // Corner is the box's top-left point in area coordinates, so a box placed at {300, 150} ends
    // exactly at the area's bottom-right corner.
    const TAlignInfo align = AlignFromBox(c.Corner, {100, 50}, {400, 200});
    EXPECT_EQ(align.ModeIdx, c.Mode);
    EXPECT_EQ(align.OffsetX, c.OffsetX);
    EXPECT_EQ(align.OffsetY, c.OffsetY);
}

INSTANTIATE_TEST_SUITE_P(
    Box, AlignFromTheBox,
    testing::Values(AlignCase{"InTheBottomRightCorner", {300, 150}, amButtomRight, 0, 0},
                    AlignCase{"NearTheBottomRightCorner", {296, 148}, amButtomRight, -1, -1},
                    AlignCase{"InTheTopLeftCorner", {0, 0}, amTopLeft, 0, 0},
                    AlignCase{"Centred", {150, 75}, amCenter, 0, 0},
                    // Half-way between the top-left and top-centre anchors: the earlier wins.
                    AlignCase{"HalfWayAlongTheTop", {75, 0}, amTopLeft, 19, 0},
                    AlignCase{"FractionsTruncated", {12.9, 20.9}, amTopLeft, 3, 10}),
    [](const testing::TestParamInfo<AlignCase>& info) { return info.param.Name; });

struct ScaleCase {
    const char* Name;
    QSizeF Area, Box;
    // Expected percent as a float, compared with EXPECT_FLOAT_EQ, which allows a difference of a
    // few ULPs.
    float Scale;
};

void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.Name;
}

class ScaleFromTheBox : public testing::TestWithParam<ScaleCase> {};

// The inverse of fitting: the side that limits the fit gives the percent.
TEST_P(ScaleFromTheBox, PercentOfTheFittedSize) {
    const ScaleCase& c = GetParam();
    EXPECT_FLOAT_EQ(ScaleFromBox(c.Area, c.Box), c.Scale);
}

// In TallAreaByWidth, the width ratio 100/200 gives 50 while the height ratio 50/400 gives only
// 12.5, and 50 is expected. With an empty area or an empty box, the expected value is 60.
INSTANTIATE_TEST_SUITE_P(Box, ScaleFromTheBox,
                         testing::Values(ScaleCase{"WideAreaByHeight", {400, 200}, {100, 50}, 25},
                                         ScaleCase{"TallAreaByWidth", {200, 400}, {100, 50}, 50},
                                         ScaleCase{"NoArea", {0, 0}, {100, 50}, 60},
                                         ScaleCase{"NoBox", {400, 200}, {0, 0}, 60}),
                         [](const testing::TestParamInfo<ScaleCase>& info) {
                             return info.param.Name;
                         });
} // namespace

namespace {
struct CursorCase {
    const char* Name;
    TTrackerNode Node;
    // Rotation of the box in degrees, which the cases also give as negative or close to a full
    // turn.
    double Rotate;
    Qt::CursorShape Shape;
};

void PrintTo(const CursorCase& c, std::ostream* os) {
    *os << c.Name;
}

class ResizeCursor : public testing::TestWithParam<CursorCase> {};

// The double arrow follows the handle's direction on screen, turned with the box.
TEST_P(ResizeCursor, ArrowAlongTheHandle) {
    EXPECT_EQ(ResizeCursorShape(GetParam().Node, GetParam().Rotate), GetParam().Shape);
}

// Turning the box moves the arrow to the nearest of the four shapes. The top-left diagonal turned
// by 45 becomes vertical and turned by -45 becomes horizontal, while the top-right handle at 350
// stays on its diagonal.
INSTANTIATE_TEST_SUITE_P(
    Handle, ResizeCursor,
    testing::Values(CursorCase{"TopLeft", tnNW, 0, Qt::SizeFDiagCursor},
                    CursorCase{"Top", tnNC, 0, Qt::SizeVerCursor},
                    CursorCase{"TopRight", tnNE, 0, Qt::SizeBDiagCursor},
                    CursorCase{"Left", tnCW, 0, Qt::SizeHorCursor},
                    CursorCase{"Right", tnCE, 0, Qt::SizeHorCursor},
                    CursorCase{"BottomLeft", tnSW, 0, Qt::SizeBDiagCursor},
                    CursorCase{"Bottom", tnSC, 0, Qt::SizeVerCursor},
                    CursorCase{"BottomRight", tnSE, 0, Qt::SizeFDiagCursor},
                    CursorCase{"RightTurnedAQuarter", tnCE, 90, Qt::SizeVerCursor},
                    CursorCase{"TopTurnedAnEighth", tnNC, 45, Qt::SizeBDiagCursor},
                    CursorCase{"TopLeftTurnedAnEighth", tnNW, 45, Qt::SizeVerCursor},
                    CursorCase{"TopLeftTurnedBack", tnNW, -45, Qt::SizeHorCursor},
                    CursorCase{"TopRightNearlyUpright", tnNE, 350, Qt::SizeBDiagCursor},
                    CursorCase{"BottomTurnedHalf", tnSC, 180, Qt::SizeVerCursor}),
    [](const testing::TestParamInfo<CursorCase>& info) { return info.param.Name; });
} // namespace
