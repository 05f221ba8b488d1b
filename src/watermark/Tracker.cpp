/*
 * Computes, hit-tests and paints a layer's selection handles, reading the box from the layer
 * handed to each call. NodePoint gives the eight resize points from the layer's X, Y and drawn
 * size, and NodeRect centres an 8 by 8 square on one. RotateNodeRect picks the rotation handle's
 * place against the reach. CursorInNode turns the cursor back into the unrotated frame before
 * testing, and Render draws in that frame, so the painter must already carry the layer's rotation.
 */
#include "watermark/Tracker.h"

#include <QPainter>

#include "watermark/Layer.h"
#include "watermark/RotatePoint.h"

namespace {
// With 8-pixel handles this leaves a 24-pixel gap above the box, and the mirrored position leaves
// the same gap below it.
constexpr double RotateNodeLift = 32; // top of the rotation handle above the box

// Left and top edges count as inside and right and bottom edges do not, so a point on a border
// shared by two squares belongs to only one of them.
bool ContainsHalfOpen(const QRectF& r, QPointF p) {
    return p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() &&
           p.y() < r.top() + r.height();
}
} // namespace

TKoTracker::TKoTracker() : FPen(QColor(Qt::black), 2.5) {}

QPointF TKoTracker::NodePoint(const TKoLayer& Layer, TTrackerNode Node) const {
    const double x = Layer.X(), y = Layer.Y();
    const double w = Layer.DrawnWidth(), h = Layer.DrawnHeight();
    switch (Node) {
    case tnNW:
        return {x, y};
    case tnNC:
        return {x + w / 2, y};
    case tnNE:
        return {x + w, y};
    case tnCW:
        return {x, y + h / 2};
    case tnCE:
        return {x + w, y + h / 2};
    case tnSW:
        return {x, y + h};
    case tnSC:
        return {x + w / 2, y + h};
    case tnSE:
        return {x + w, y + h};
    case tnRotate:
    case tnNone:
        break;
    }
    return {};
}

QRectF TKoTracker::NodeRect(const TKoLayer& Layer, TTrackerNode Node) const {
    const QPointF p = NodePoint(Layer, Node);
    return {p.x() - FRectWidth / 2.0, p.y() - FRectHeight / 2.0, double(FRectWidth),
            double(FRectHeight)};
}

QRectF TKoTracker::RotateNodeRect(const TKoLayer& Layer) const {
    const double left = Layer.X() + Layer.DrawnWidth() / 2.0 - FRectWidth / 2.0;
    const double top = Layer.Y(), bottom = Layer.Y() + Layer.DrawnHeight();
    // Above the box, mirrored below it, or inside the top edge: the first the view shows.
    const double tops[] = {top - RotateNodeLift, bottom + RotateNodeLift - FRectHeight,
                           top + RotateNodeLift - FRectHeight};
    // The candidates are tried in order. Each centre is turned by the layer's rotation about its
    // axis first, because the reach is in surface coordinates. For a box at y 100 with height 50
    // the tops are 68, 174 and 124.
    for (const double candidate : tops) {
        const QRectF rect(left, candidate, double(FRectWidth), double(FRectHeight));
        if (FReach.isEmpty() ||
            FReach.contains(RotatePoint(rect.center(), Layer.Rotate(), Layer.Axis())))
            return rect;
    }
    // When no candidate is visible, the handle stays above the box.
    return {left, tops[0], double(FRectWidth), double(FRectHeight)};
}

QPointF TKoTracker::StemPoint(const TKoLayer& Layer, const QRectF& RotateRect) const {
    // The mirrored position always starts below the bottom edge. The in-box one also does when the
    // box is under 24 pixels high, and then the stem starts at the bottom middle.
    const bool below = RotateRect.top() > Layer.Y() + Layer.DrawnHeight();
    return NodePoint(Layer, below ? tnSC : tnNC);
}

TTrackerNode TKoTracker::CursorInNode(const TKoLayer& Layer, int X, int Y) const {
    const QPointF p = RotatePoint(QPointF(X, Y), -Layer.Rotate(), Layer.Axis());
    TTrackerNode result = tnNone;
    // The scan runs from tnSE downward and stops at the first hit, so on a small box with
    // overlapping squares the later node wins.
    for (int node = tnSE; node >= tnNW; --node) {
        if (ContainsHalfOpen(NodeRect(Layer, TTrackerNode(node)), p)) {
            result = TTrackerNode(node);
            break;
        }
    }
    // This is tested last, so it overrides any resize square it overlaps.
    if (ContainsHalfOpen(RotateNodeRect(Layer), p))
        result = tnRotate;
    return result;
}

void TKoTracker::Render(const TKoLayer& Layer, QPainter& Graphics) const {
    const QRectF rotateRect = RotateNodeRect(Layer);
    if (FDrawLines) {
        const QPen solid(QColor(Qt::black), 1.5);
        QPen dashed(QColor(Qt::white), 1.5);
        dashed.setDashPattern({5, 2.5});
        // Each line is drawn solid black and then dashed white over it.
        const QLineF lines[] = {
            {NodePoint(Layer, tnNW), NodePoint(Layer, tnNE)},
            {NodePoint(Layer, tnSE), NodePoint(Layer, tnNE)},
            {NodePoint(Layer, tnSE), NodePoint(Layer, tnSW)},
            {NodePoint(Layer, tnNW), NodePoint(Layer, tnSW)},
            {StemPoint(Layer, rotateRect), rotateRect.center()},
        };
        for (const QLineF& line : lines) {
            Graphics.setPen(solid);
            Graphics.drawLine(line);
            Graphics.setPen(dashed);
            Graphics.drawLine(line);
        }
    }
    // Outline first: the fill then covers its inner half.
    for (int node = tnNW; node <= tnSE; ++node) {
        const QRectF r = NodeRect(Layer, TTrackerNode(node));
        Graphics.setPen(FPen);
        Graphics.setBrush(Qt::NoBrush);
        Graphics.drawRect(r);
        Graphics.fillRect(r, FResizeBrush);
    }
    Graphics.setPen(FPen);
    Graphics.setBrush(Qt::NoBrush);
    Graphics.drawEllipse(rotateRect);
    Graphics.setPen(Qt::NoPen);
    Graphics.setBrush(FRotateBrush);
    Graphics.drawEllipse(rotateRect);
    // The brush is reset so the painter's later shapes are not filled.
    Graphics.setBrush(Qt::NoBrush);
}
