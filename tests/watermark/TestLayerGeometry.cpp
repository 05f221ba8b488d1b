/*
 * Checks the geometry of one watermark layer through TTestLayer: anchoring a box in a content area
 * with percent offsets, resizing by a scale or by dragging a tracker handle, moving, turning about
 * the pivot, tiling into cells, the shadow offset and hit testing. Most tests are
 * value-parameterised. Each case struct carries the inputs and the expected box, a PrintTo
 * overload makes a failure print only the case name, and the name generator of
 * INSTANTIATE_TEST_SUITE_P names each test after that same field. Turned boxes are compared on
 * screen through ScreenCorners, so a test can see whether a step moves the drawn picture and not
 * just the stored numbers.
 */
#include "watermark/Layer.h"

#include "support/TestPrinters.h"
#include "watermark/LayerFixtures.h"
#include "watermark/RotatePoint.h"

#include <gtest/gtest.h>

#include <array>

namespace {
// One anchoring case: Box is the layer size, Area the content area the anchor refers to, and Align
// the anchor with X and Y offsets in percent of the area.
struct AlignCase {
    const char* Name;
    QSizeF Box;
    QSizeF Area;
    TAlignInfo Align;
    QPointF Expected; // top-left corner of the box
};
// Found by argument-dependent lookup, so gtest prints a failing case by its name instead of as raw
// struct bytes.
void PrintTo(const AlignCase& c, std::ostream* os) {
    *os << c.Name;
}

// A far anchor puts the box's far edge on the area's edge: TopRight gives x = 10 + 801 - 100 = 711
// and the bottom row y = 20 + 601 - 50 = 571. Percent offsets are also rounded half to even and
// add in screen direction for every anchor, so 5 % of 801 moves a bottom-right box from 711 to
// 751.
class AlignAnchors : public testing::TestWithParam<AlignCase> {};

TEST_P(AlignAnchors, PlacesTheBoxInTheContentArea) {
    const AlignCase& c = GetParam();
    TTestLayer layer;
    // The box starts away from the origin and turned 30 degrees, so a passing case shows that
    // Align replaces the position rather than offsetting it, and leaves the rotation alone.
    layer.SetBox(-7, -9, float(c.Box.width()), float(c.Box.height()));
    layer.SetRotate(30);
    const QPointF origin(10, 20);
    layer.Align(float(c.Area.width()), float(c.Area.height()), c.Align, origin);
    EXPECT_FLOAT_EQ(layer.X(), float(c.Expected.x()));
    EXPECT_FLOAT_EQ(layer.Y(), float(c.Expected.y()));
    // The pivot is the box centre and the rotation is kept.
    EXPECT_DOUBLE_EQ(layer.Axis().x(), double(layer.X()) + c.Box.width() / 2);
    EXPECT_DOUBLE_EQ(layer.Axis().y(), double(layer.Y()) + c.Box.height() / 2);
    EXPECT_EQ(layer.Rotate(), 30);
}

// Box 100 x 50 in an area of 801 x 601 at (10, 20): the centre column moves by
// round(400.5 - 50) = 350 and the middle row by round(300.5 - 25) = 276, halves to even.
INSTANTIATE_TEST_SUITE_P(
    Anchors, AlignAnchors,
    testing::Values(
        AlignCase{"TopLeft", {100, 50}, {801, 601}, {amTopLeft, 0, 0}, {10, 20}},
        AlignCase{"TopCenter", {100, 50}, {801, 601}, {amTopCenter, 0, 0}, {360, 20}},
        AlignCase{"TopRight", {100, 50}, {801, 601}, {amTopRight, 0, 0}, {711, 20}},
        AlignCase{"CenterLeft", {100, 50}, {801, 601}, {amCenterLeft, 0, 0}, {10, 296}},
        AlignCase{"Center", {100, 50}, {801, 601}, {amCenter, 0, 0}, {360, 296}},
        AlignCase{"CenterRight", {100, 50}, {801, 601}, {amCenterRight, 0, 0}, {711, 296}},
        AlignCase{"ButtomLeft", {100, 50}, {801, 601}, {amButtomLeft, 0, 0}, {10, 571}},
        AlignCase{"ButtomCenter", {100, 50}, {801, 601}, {amButtomCenter, 0, 0}, {360, 571}},
        AlignCase{"ButtomRight", {100, 50}, {801, 601}, {amButtomRight, 0, 0}, {711, 571}},
        // 349.5 goes up to 350, 274.5 down to 274.
        AlignCase{"CentreHalvesToEven", {101, 51}, {800, 600}, {amCenter, 0, 0}, {360, 294}},
        // The far edges touch the area's edges exactly, whatever the fractions.
        AlignCase{"ButtomRightFractional",
                  {123.25, 61.625},
                  {600.5, 400.75},
                  {amButtomRight, 0, 0},
                  {10 + 600.5 - 123.25, 20 + 400.75 - 61.625}},
        // 5 % of 801 is 40.05 -> 40; -3 % of 601 is -18.03 -> -18.
        AlignCase{"OffsetsInPercent", {100, 50}, {801, 601}, {amTopLeft, 5, -3}, {50, 2}},
        // Offsets move in screen direction for the far anchors too.
        AlignCase{"OffsetsRightAndDown", {100, 50}, {801, 601}, {amButtomRight, 5, 3}, {751, 589}},
        // 50 % of 803 is 401.5 -> 402; of 601 it is 300.5 -> 300.
        AlignCase{"OffsetHalvesToEven", {100, 50}, {803, 601}, {amTopLeft, 50, 50}, {412, 320}},
        AlignCase{"FullOffsetLeavesTheArea", {100, 50}, {801, 601}, {amTopLeft, 100, 0}, {811, 20}},
        AlignCase{
            "UnknownAnchorIsTheOrigin", {100, 50}, {801, 601}, {TAlignMode(9), 5, 5}, {10, 20}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Picture gives the aspect ratio, Scale is in percent of the content area, and Anchor names the
// point of the old box that stays put while the size changes.
struct ScaleCase {
    const char* Name;
    QSize Picture;
    TAlignMode Anchor;
    float Scale;
    QSizeF Area;
    QRectF Expected;
};
void PrintTo(const ScaleCase& c, std::ostream* os) {
    *os << c.Name;
}

class ResizeByScale : public testing::TestWithParam<ScaleCase> {};

TEST_P(ResizeByScale, FitsTheRatioIntoTheArea) {
    const ScaleCase& c = GetParam();
    TTestLayer layer;
    layer.SetPicture(c.Picture.width(), c.Picture.height());
    // The box starts at (10, 20) with the picture's own size, which gives the anchor cases a known
    // old corner and centre to keep.
    layer.SetBox(10, 20, float(c.Picture.width()), float(c.Picture.height()));
    layer.Resize(c.Anchor, c.Scale, float(c.Area.width()), float(c.Area.height()));
    EXPECT_FLOAT_EQ(layer.X(), float(c.Expected.x()));
    EXPECT_FLOAT_EQ(layer.Y(), float(c.Expected.y()));
    EXPECT_FLOAT_EQ(layer.Width(), float(c.Expected.width()));
    EXPECT_FLOAT_EQ(layer.Height(), float(c.Expected.height()));
    // The pivot is expected at the centre of the new box, so a resize by scale moves the axis
    // along with the box.
    EXPECT_DOUBLE_EQ(layer.Axis().x(), c.Expected.center().x());
    EXPECT_DOUBLE_EQ(layer.Axis().y(), c.Expected.center().y());
}

// In an 800 x 600 area, a picture whose ratio is at most 800 / 600 takes the scale from the
// height: 100 x 200 at 50 % gives 300 high and 150 wide. A wider one takes it from the width: 400
// x 100 at 25 % gives 200 x 50. Kept about the old centre (210, 70), that box starts at (110, 45);
// kept at the old corner (410, 120), it starts at (210, 70).
INSTANTIATE_TEST_SUITE_P(
    Cases, ResizeByScale,
    testing::Values(
        ScaleCase{
            "TallBoxTakesTheHeight", {100, 200}, amTopLeft, 50, {800, 600}, {10, 20, 150, 300}},
        ScaleCase{
            "WideBoxTakesTheWidth", {400, 100}, amTopLeft, 50, {800, 600}, {10, 20, 400, 100}},
        ScaleCase{
            "HundredTouchesTwoSides", {400, 100}, amTopLeft, 100, {800, 600}, {10, 20, 800, 200}},
        // The picture is wider than high: the minimum box is ratio x 1.
        ScaleCase{"ClampedToTheMinimum", {400, 100}, amTopLeft, 0.1f, {800, 600}, {10, 20, 4, 1}},
        ScaleCase{
            "CentreAnchorKeepsTheCentre", {400, 100}, amCenter, 25, {800, 600}, {110, 45, 200, 50}},
        ScaleCase{"FarAnchorKeepsTheCorner",
                  {400, 100},
                  amButtomRight,
                  25,
                  {800, 600},
                  {210, 70, 200, 50}},
        ScaleCase{
            "NoAreaHeightChangesNothing", {400, 100}, amTopLeft, 50, {800, 0}, {10, 20, 400, 100}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Node is the dragged handle, Cursor the integer point it is dragged to, KeepAspect the flag given
// to SetAspectRatio, and Expected the box after the drag.
struct HandleCase {
    const char* Name;
    TTrackerNode Node;
    QPoint Cursor;
    bool KeepAspect;
    QRectF Expected;
};
void PrintTo(const HandleCase& c, std::ostream* os) {
    *os << c.Name;
}

class ResizeByHandle : public testing::TestWithParam<HandleCase> {};

// Box (100, 100, 200, 100) of ratio 2; the minimum box is 2 x 1.
TEST_P(ResizeByHandle, MovesTheDraggedEdgesOnly) {
    const HandleCase& c = GetParam();
    TTestLayer layer;
    layer.SetPicture(200, 100);
    layer.SetBox(100, 100, 200, 100);
    layer.SetAspectRatio(c.KeepAspect);
    layer.Resize(c.Node, c.Cursor.x(), c.Cursor.y());
    EXPECT_FLOAT_EQ(layer.X(), float(c.Expected.x()));
    EXPECT_FLOAT_EQ(layer.Y(), float(c.Expected.y()));
    EXPECT_FLOAT_EQ(layer.Width(), float(c.Expected.width()));
    EXPECT_FLOAT_EQ(layer.Height(), float(c.Expected.height()));
    // Unturned, the pivot keeps its place until UpdateAxis.
    EXPECT_EQ(layer.Axis(), QPointF(200, 150));
}

// With the ratio kept, the change that gives the smaller box wins. SEHorizontalLimits moves the
// right edge by 10 and the bottom by 40, and 210 x 105 follows from the 10.
// SEWideDragKeepsHeightChange moves them by 100 and 10 and gets 220 x 110. An edge dragged past
// the opposite one clamps to the 2 x 1 minimum against the fixed edge, so NC past the bottom gives
// y = 200 - 1 = 199.
INSTANTIATE_TEST_SUITE_P(
    Handles, ResizeByHandle,
    testing::Values(
        HandleCase{"SEAlongTheDiagonal", tnSE, {340, 220}, true, {100, 100, 240, 120}},
        // A small horizontal drag limits the height change...
        HandleCase{"SEHorizontalLimits", tnSE, {310, 240}, true, {100, 100, 210, 105}},
        // ...unless the ratio is free, when only the vertical drag counts.
        HandleCase{"SEVerticalOnly", tnSE, {310, 240}, false, {100, 100, 280, 140}},
        HandleCase{"SEWideDragKeepsHeightChange", tnSE, {400, 210}, true, {100, 100, 220, 110}},
        HandleCase{"NWKeepsBottomRight", tnNW, {80, 90}, true, {80, 90, 220, 110}},
        HandleCase{"NEKeepsBottomLeft", tnNE, {320, 90}, true, {100, 90, 220, 110}},
        HandleCase{"SWKeepsTopRight", tnSW, {80, 210}, true, {80, 100, 220, 110}},
        HandleCase{"NCKeepsTheBottom", tnNC, {500, 80}, true, {100, 80, 240, 120}},
        HandleCase{"SCKeepsTheTop", tnSC, {0, 230}, true, {100, 100, 260, 130}},
        HandleCase{"CWKeepsTheRight", tnCW, {60, 0}, true, {60, 100, 240, 120}},
        HandleCase{"CEKeepsTheLeft", tnCE, {320, 0}, true, {100, 100, 220, 110}},
        HandleCase{"CEPastTheLeftEdgeClamps", tnCE, {50, 150}, true, {100, 100, 2, 1}},
        HandleCase{"NCPastTheBottomClamps", tnNC, {200, 400}, true, {100, 199, 2, 1}},
        HandleCase{"RotateHandleIsNoResize", tnRotate, {0, 0}, true, {100, 100, 200, 100}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Returns the corners of the unturned box in the order NW, NE, SE, SW, each turned by the layer's
// rotation about its axis, which is where the picture shows on screen.
std::array<QPointF, 4> ScreenCorners(const TKoLayer& layer) {
    const double x = layer.X(), y = layer.Y(), w = layer.Width(), h = layer.Height();
    std::array<QPointF, 4> corners{QPointF(x, y), QPointF(x + w, y), QPointF(x + w, y + h),
                                   QPointF(x, y + h)};
    for (QPointF& p : corners)
        p = RotatePoint(p, layer.Rotate(), layer.Axis());
    return corners;
}

// Compares corner by corner within 1e-3 because the rotations go through floating point; the index
// in the message names the corner that failed.
void ExpectSamePoints(const std::array<QPointF, 4>& a, const std::array<QPointF, 4>& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_NEAR(a[i].x(), b[i].x(), 1e-3) << "corner " << i;
        EXPECT_NEAR(a[i].y(), b[i].y(), 1e-3) << "corner " << i;
    }
}

// On a turned box a handle drag keeps the opposite corner where it is on screen, and the
// following UpdateAxis moves the pivot to the new centre without moving the picture.
TEST(ResizeTurnedBox, NoJumpAfterUpdateAxis) {
    // The corner opposite each corner handle, as index into ScreenCorners (NW, NE, SE, SW).
    const std::pair<TTrackerNode, std::size_t> handles[] = {
        {tnNW, 2}, {tnNE, 3}, {tnSW, 1}, {tnSE, 0}};
    // Quarter and half turns and one angle off any multiple of 90 degrees are each tried with
    // every corner handle.
    for (double angle : {90.0, 37.0, 180.0}) {
        for (const auto& [node, opposite] : handles) {
            SCOPED_TRACE(testing::Message() << "angle " << angle << " node " << node);
            TTestLayer layer;
            layer.SetPicture(200, 100);
            layer.SetBox(100, 100, 200, 100);
            layer.SetRotate(angle);
            const auto before = ScreenCorners(layer);
            // The tracker gives the handle in unturned layer coordinates, so it is turned like the
            // box to find where the cursor would grab it.
            const QPointF handle =
                RotatePoint(layer.Tracker().NodePoint(layer, node), angle, layer.Axis());
            // (200, 150) is the initial centre and pivot, so this vector points from the centre
            // through the handle. Adding a fifth of it drags the handle outwards, and the sum is
            // rounded because Resize takes integer cursor coordinates.
            const QPointF outward = handle - RotatePoint(QPointF(200, 150), angle, layer.Axis());
            layer.Resize(node, int(std::lround(handle.x() + outward.x() * 0.2)),
                         int(std::lround(handle.y() + outward.y() * 0.2)));
            const auto resized = ScreenCorners(layer);
            EXPECT_NEAR(resized[opposite].x(), before[opposite].x(), 1e-3);
            EXPECT_NEAR(resized[opposite].y(), before[opposite].y(), 1e-3);
            // The box must really grow, or an unchanged box would pass the opposite-corner check.
            EXPECT_GT(layer.Width(), 200);
            // UpdateAxis moves the pivot to the new box centre. Since the turned picture must not
            // move, X and Y are expected to shift to make up for it, which the corner comparison
            // checks.
            layer.UpdateAxis();
            ExpectSamePoints(ScreenCorners(layer), resized);
            // Checked within 1e-3 rather than exactly because the new axis comes out of rotation
            // arithmetic.
            EXPECT_NEAR(layer.Axis().x(), layer.X() + layer.Width() / 2.0, 1e-3);
            EXPECT_NEAR(layer.Axis().y(), layer.Y() + layer.Height() / 2.0, 1e-3);
        }
    }
}

// With the pivot off-centre at (120, 110) and a quarter turn, moving the pivot to the centre would
// shift the picture unless X and Y change with it. The size stays 200 x 100, so the new axis is X
// + 100, Y + 50.
TEST(UpdateAxis, KeepsTheTurnedPictureInPlace) {
    TTestLayer layer;
    layer.SetPicture(200, 100);
    layer.SetBox(100, 100, 200, 100);
    layer.SetAxis(QPointF(120, 110));
    layer.SetRotate(90);
    const auto before = ScreenCorners(layer);
    layer.UpdateAxis();
    ExpectSamePoints(ScreenCorners(layer), before);
    EXPECT_EQ(layer.Axis(), QPointF(layer.X() + 100.0, layer.Y() + 50.0));
}

TEST(Move, DragFollowsTheCursorAndPlacementSetsThePivot) {
    TTestLayer layer;
    layer.SetPicture(200, 100);
    layer.SetBox(100, 100, 200, 100);
    // The cursor origin is the reference for drags. Each integer Move shifts the box by the
    // cursor's movement since the last call and then stores the cursor as the new origin, so the
    // moves (10, -5) and (3, -5) add up to (13, -10).
    layer.SetCursorOrigin(QPointF(150, 150));
    layer.Move(160, 145);
    layer.Move(163, 140);
    EXPECT_EQ(QPointF(layer.X(), layer.Y()), QPointF(113, 90));
    EXPECT_EQ(layer.Axis(), QPointF(213, 140));
    EXPECT_EQ(layer.CursorOrigin(), QPointF(163, 140));
    // The float overload places the top-left corner at the given point instead of dragging, and
    // puts the axis at the centre: 5.5 + 100 and 6.5 + 50.
    layer.Move(5.5f, 6.5f);
    EXPECT_EQ(layer.Axis(), QPointF(105.5, 56.5));
}

// Unit is the tile size after ResizeUnitImage; Cell is the size of the unit bitmap, the tile
// scaled by 1 + Gap / 100 and rounded to whole pixels.
struct TileCase {
    const char* Name;
    QSize Picture;
    float Scale;
    QSizeF Area;
    int Gap;
    QSizeF Unit;
    QSize Cell;
};
void PrintTo(const TileCase& c, std::ostream* os) {
    *os << c.Name;
}

class TileCells : public testing::TestWithParam<TileCase> {};

TEST_P(TileCells, CellIsThePicturePlusTheGap) {
    const TileCase& c = GetParam();
    TTestLayer layer;
    layer.SetPicture(c.Picture.width(), c.Picture.height(), Qt::blue);
    layer.SetWrapMode(wmTile);
    // 40 % opacity on an opaque picture gives alpha 255 x 0.4 = 102 at the tile's pixels, checked
    // below within 1.
    layer.SetOpacity(40);
    layer.ResizeUnitImage(c.Scale, float(c.Area.width()), float(c.Area.height()));
    layer.SetUnitGap(c.Gap);
    // The gap is set before UpdateUnitImage, which builds the bitmap checked below.
    layer.UpdateUnitImage();
    EXPECT_FLOAT_EQ(layer.UnitWidth(), float(c.Unit.width()));
    EXPECT_FLOAT_EQ(layer.UnitHeight(), float(c.Unit.height()));
    EXPECT_EQ(layer.UnitBmp().size(), c.Cell);
    // The picture sits in the top-left corner with the opacity applied; the gap is clear.
    EXPECT_NEAR(qAlpha(layer.UnitBmp().pixel(0, 0)), 102, 1);
    // With a gap, the last pixel of the cell lies beyond the tile and must be fully transparent;
    // with no gap it would belong to the picture.
    if (c.Gap > 0) {
        EXPECT_EQ(qAlpha(layer.UnitBmp().pixel(c.Cell.width() - 1, c.Cell.height() - 1)), 0);
    }
}

// 200 x 100 has a larger ratio than 800 x 600, so the width sets the tile: 30 % of 800 gives 240 x
// 120, and a gap of 100 doubles the cell to 480 x 240. At 801 wide, 33 % gives 264.33 x 132.165,
// and the doubled cell rounds to 529 x 264.
INSTANTIATE_TEST_SUITE_P(
    Cells, TileCells,
    testing::Values(
        TileCase{"Gap0", {200, 100}, 30, {800, 600}, 0, {240, 120}, {240, 120}},
        TileCase{"Gap100Doubles", {200, 100}, 30, {800, 600}, 100, {240, 120}, {480, 240}},
        TileCase{"Gap0Rounded", {200, 100}, 33, {801, 600}, 0, {264.33f, 132.165f}, {264, 132}},
        TileCase{"Gap100Rounded", {200, 100}, 33, {801, 600}, 100, {264.33f, 132.165f}, {529, 264}},
        TileCase{"TallTile", {100, 200}, 50, {800, 600}, 50, {150, 300}, {225, 450}},
        // A tile is never less than one pixel high.
        TileCase{"AtLeastOnePixel", {400, 100}, 0.01f, {800, 600}, 0, {4, 1}, {4, 1}}),
    [](const auto& info) { return std::string(info.param.Name); });

// Tiling makes the layer unselectable, and SetSelectable(true) does not override that while tiling
// lasts; switching back to manual makes the layer selectable again.
TEST(Tiling, MakesTheLayerUnselectableAndManualSelectableAgain) {
    TTestLayer layer;
    layer.SetWrapMode(wmTile);
    EXPECT_FALSE(layer.Selectable());
    layer.SetSelectable(true);
    EXPECT_FALSE(layer.Selectable());
    layer.SetWrapMode(wmManual);
    EXPECT_TRUE(layer.Selectable());
}

// The shadow offset is Distance along Angle, with positive Y pointing down: 90 degrees gives (0,
// 10), and 45 degrees gives 10 x cos 45 = 7.0711 on both axes.
TEST(ShadowPosition, FollowsAngleAndDistanceOfTheShorterSide) {
    TTestLayer layer;
    layer.SetPicture(200, 100);
    TShadowInfo shadow;
    shadow.Angle = 90;
    shadow.Distance = 10;
    layer.UpdateShadowInfo(shadow);
    layer.UpdateShadowPosition();
    EXPECT_NEAR(layer.ShadowX(), 0, 1e-4);
    EXPECT_NEAR(layer.ShadowY(), 10, 1e-4);
    layer.SetShadowAngle(45);
    EXPECT_NEAR(layer.ShadowX(), 7.0711, 1e-3);
    EXPECT_NEAR(layer.ShadowY(), 7.0711, 1e-3);
    // Setting 361 or -1 leaves the offset where 45 degrees put it.
    for (long double outside : {361.0L, -1.0L}) {
        layer.SetShadowAngle(outside);
        EXPECT_NEAR(layer.ShadowX(), 7.0711, 1e-3);
        EXPECT_NEAR(layer.ShadowY(), 7.0711, 1e-3);
    }
    // Dropping the shadow info disables the shadow but keeps the distance already stored.
    layer.UpdateShadowInfo(std::nullopt);
    EXPECT_FALSE(layer.ShadowEnable());
    EXPECT_EQ(layer.ShadowDistance(), 10);
}

// The unturned box covers [100, 300) x [100, 200): points on the left and top edges hit, and
// points on the right and bottom edges miss.
TEST(CursorInRect, HalfOpenTurnedBox) {
    TTestLayer layer;
    layer.SetPicture(200, 100);
    layer.SetBox(100, 100, 200, 100);
    EXPECT_TRUE(layer.CursorInRect(100, 100));
    EXPECT_FALSE(layer.CursorInRect(300, 150));
    EXPECT_FALSE(layer.CursorInRect(200, 200));
    EXPECT_TRUE(layer.CursorInRect(299, 199));
    // Turned a quarter: the box stands upright, 100 wide and 200 high about (200, 150).
    layer.SetRotate(90);
    EXPECT_TRUE(layer.CursorInRect(200, 240));
    // (290, 150) lay inside the unturned box but is right of the upright one, which spans x from
    // 150 to 250.
    EXPECT_FALSE(layer.CursorInRect(290, 150));
}
} // namespace
