#include "watermark/Tracker.h"

#include "watermark/RotatePoint.h"

#include "watermark/LayerFixtures.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {
struct NodeCase {
    const char* Name;
    QRectF Box;
    double Rotate;
    QPoint Point;
    TTrackerNode Expected;
};
void PrintTo(const NodeCase& c, std::ostream* os) {
    *os << c.Name;
}

class TrackerHits : public testing::TestWithParam<NodeCase> {};

TEST_P(TrackerHits, FindsTheHandleUnderThePoint) {
    const NodeCase& c = GetParam();
    TTestLayer layer;
    layer.SetBox(float(c.Box.x()), float(c.Box.y()), float(c.Box.width()), float(c.Box.height()));
    layer.SetRotate(c.Rotate);
    EXPECT_EQ(layer.CursorInTracker(c.Point.x(), c.Point.y()), c.Expected);
}

// Box (100, 100, 200, 100): handles are 8 x 8 squares centred on the corners and edge
// midpoints; the rotation handle's square is (196, 68, 8, 8).
INSTANTIATE_TEST_SUITE_P(
    Nodes, TrackerHits,
    testing::Values(NodeCase{"NW", {100, 100, 200, 100}, 0, {100, 100}, tnNW},
                    NodeCase{"NC", {100, 100, 200, 100}, 0, {200, 100}, tnNC},
                    NodeCase{"NE", {100, 100, 200, 100}, 0, {300, 100}, tnNE},
                    NodeCase{"CW", {100, 100, 200, 100}, 0, {100, 150}, tnCW},
                    NodeCase{"CE", {100, 100, 200, 100}, 0, {300, 150}, tnCE},
                    NodeCase{"SW", {100, 100, 200, 100}, 0, {100, 200}, tnSW},
                    NodeCase{"SC", {100, 100, 200, 100}, 0, {200, 200}, tnSC},
                    NodeCase{"SE", {100, 100, 200, 100}, 0, {300, 200}, tnSE},
                    NodeCase{"Rotate", {100, 100, 200, 100}, 0, {200, 72}, tnRotate},
                    NodeCase{"InsideTheBoxIsNone", {100, 100, 200, 100}, 0, {150, 150}, tnNone},
                    // Left and top edges of a handle belong to it, right and bottom do not.
                    NodeCase{"SETopLeftEdge", {100, 100, 200, 100}, 0, {296, 196}, tnSE},
                    NodeCase{"SERightEdgeIsOutside", {100, 100, 200, 100}, 0, {304, 199}, tnNone},
                    NodeCase{"SEBottomEdgeIsOutside", {100, 100, 200, 100}, 0, {299, 204}, tnNone},
                    // On a 4-pixel box the handles overlap: NE is tested before NW.
                    NodeCase{"OverlapNEBeforeNW", {100, 100, 4, 4}, 0, {101, 97}, tnNE},
                    NodeCase{"OverlapSEFirst", {100, 100, 4, 4}, 0, {102, 102}, tnSE},
                    NodeCase{"OverlapRotate", {100, 100, 4, 4}, 0, {102, 70}, tnRotate},
                    // Turned half a turn, the rotation handle shows below the box.
                    NodeCase{"TurnedRotateBelow", {100, 100, 200, 100}, 180, {200, 228}, tnRotate},
                    NodeCase{"TurnedNWBottomRight", {100, 100, 200, 100}, 180, {300, 200}, tnNW},
                    NodeCase{"QuarterTurnSE", {100, 100, 200, 100}, 90, {150, 250}, tnSE}),
    [](const auto& info) { return std::string(info.param.Name); });

struct ReachCase {
    const char* Name;
    QRectF Box;
    double Rotate;
    QPointF HandleCentre; // on the surface
};
void PrintTo(const ReachCase& c, std::ostream* os) {
    *os << c.Name;
}

class TrackerReach : public testing::TestWithParam<ReachCase> {};

// In a view of 400 x 300 the rotation handle goes where it can be grabbed: above the box,
// else below it, else inside its top edge; a point on it finds it.
TEST_P(TrackerReach, KeepsTheRotationHandleInTheView) {
    const ReachCase& c = GetParam();
    TTestLayer layer;
    layer.SetBox(float(c.Box.x()), float(c.Box.y()), float(c.Box.width()), float(c.Box.height()));
    layer.SetRotate(c.Rotate);
    layer.SetTrackerReach(QRectF(0, 0, 400, 300));
    const QRectF handle = layer.Tracker().RotateNodeRect(layer);
    const QPointF onSurface = RotatePoint(handle.center(), c.Rotate, layer.Axis());
    EXPECT_NEAR(onSurface.x(), c.HandleCentre.x(), 1e-6);
    EXPECT_NEAR(onSurface.y(), c.HandleCentre.y(), 1e-6);
    EXPECT_EQ(layer.CursorInTracker(int(onSurface.x()), int(onSurface.y())), tnRotate);
}

INSTANTIATE_TEST_SUITE_P(
    View, TrackerReach,
    testing::Values(ReachCase{"RoomAbove", {100, 100, 200, 100}, 0, {200, 72}},
                    ReachCase{"AtTheTopGoesBelow", {100, 0, 200, 100}, 0, {200, 128}},
                    ReachCase{"TurnedAtTheBottomGoesAbove", {100, 200, 200, 100}, 180, {200, 172}},
                    ReachCase{"AsTallAsTheViewGoesInside", {100, 0, 200, 300}, 0, {200, 28}}),
    [](const auto& info) { return std::string(info.param.Name); });

// A copy finds the handles of its own box, wherever the original stands.
TEST(Tracker, ACopyFindsItsOwnHandles) {
    TTestLayer layer;
    layer.SetBox(100, 100, 200, 100);
    const std::unique_ptr<TKoLayer> copy = layer.Clone();
    copy->Move(400.0f, 300.0f);
    EXPECT_EQ(copy->CursorInTracker(400, 300), tnNW);
    EXPECT_EQ(copy->CursorInTracker(100, 100), tnNone);
    EXPECT_EQ(layer.CursorInTracker(100, 100), tnNW);
}

int VisiblePixels(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) != 0;
    return count;
}

// Handles show only on a selected, selectable layer, and never while tiling; they stay
// visible outside the clip.
TEST(Tracker, DrawnOnlyForTheSelectedManualLayer) {
    struct Case {
        const char* Name;
        bool Selected;
        TWrapMode Mode;
        bool Visible;
    };
    for (const Case& c :
         {Case{"Selected", true, wmManual, true}, Case{"NotSelected", false, wmManual, false},
          Case{"Tiled", true, wmTile, false}}) {
        SCOPED_TRACE(c.Name);
        TTestLayer layer;
        layer.SetBox(40, 60, 100, 50);
        layer.SetSelected(c.Selected);
        layer.SetWrapMode(c.Mode);
        QImage surface = SolidImage(200, 200, Qt::transparent);
        QPainter painter(&surface);
        painter.setClipRect(QRect(0, 0, 10, 10));
        layer.Render(painter, QPointF(0, 0));
        painter.end();
        EXPECT_EQ(VisiblePixels(surface) > 0, c.Visible);
    }
}
} // namespace
