/*
 * Works out and paints a layer's selection handles from the parent layer it holds in FParent.
 * Every method first checks for a parent and returns an empty value or does nothing without one.
 * The rotation handle has a single fixed place above the top edge. Hit tests undo the layer's
 * rotation first, and Render expects the painter to carry that rotation.
 */
#include "watermark/UnitTKoTracker.h"

#include <QPainter>

#include "watermark/UnitRotatePoint.h"
#include "watermark/UnitTKoLayer.h"

namespace {
constexpr double RotateNodeLift = 32; // top of the rotation handle above the box

// Right and bottom edges are excluded, so a point on a border shared by two squares hits only one
// of them.
bool ContainsHalfOpen(const QRectF& r, QPointF p) {
    return p.x() >= r.left() && p.x() < r.left() + r.width() && p.y() >= r.top() &&
           p.y() < r.top() + r.height();
}
} // namespace

TKoTracker::TKoTracker() : FPen(QColor(Qt::black), 2.5) {}

QPointF TKoTracker::NodePoint(TTrackerNode Node) const {
    // Without a parent, every handle point is the origin.
    if (FParent == nullptr)
        return {};
    const double x = FParent->X(), y = FParent->Y();
    const double w = FParent->DrawnWidth(), h = FParent->DrawnHeight();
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

QRectF TKoTracker::NodeRect(TTrackerNode Node) const {
    const QPointF p = NodePoint(Node);
    return {p.x() - FRectWidth / 2.0, p.y() - FRectHeight / 2.0, double(FRectWidth),
            double(FRectHeight)};
}

QRectF TKoTracker::RotateNodeRect() const {
    if (FParent == nullptr)
        return {};
    // The handle is always centred over the top edge. Its top is 32 pixels above that edge,
    // leaving a 24-pixel gap with 8-pixel handles.
    return {FParent->X() + FParent->DrawnWidth() / 2.0 - FRectWidth / 2.0,
            FParent->Y() - RotateNodeLift, double(FRectWidth), double(FRectHeight)};
}

TTrackerNode TKoTracker::CursorInNode(int X, int Y) const {
    if (FParent == nullptr)
        return tnNone;
    // The cursor is turned back by the layer's rotation about its axis to land in the unrotated
    // frame the squares are defined in.
    const QPointF p = RotatePoint(QPointF(X, Y), -FParent->Rotate(), FParent->Axis());
    TTrackerNode result = tnNone;
    // The scan runs from tnSE downward and keeps the first hit, so where squares overlap on a
    // small box the later node wins.
    for (int node = tnSE; node >= tnNW; --node) {
        if (ContainsHalfOpen(NodeRect(TTrackerNode(node)), p)) {
            result = TTrackerNode(node);
            break;
        }
    }
    // This is checked last, so the rotation handle overrides an overlapping resize square.
    if (ContainsHalfOpen(RotateNodeRect(), p))
        result = tnRotate;
    return result;
}

void TKoTracker::Render(QPainter& Graphics) const {
    if (FParent == nullptr)
        return;
    const QRectF rotateRect = RotateNodeRect();
    if (FDrawLines) {
        const QPen solid(QColor(Qt::black), 1.5);
        QPen dashed(QColor(Qt::white), 1.5);
        dashed.setDashPattern({5, 2.5});
        // The stem always starts at the top middle because the handle is always above the box.
        const QLineF lines[] = {
            {NodePoint(tnNW), NodePoint(tnNE)},     {NodePoint(tnSE), NodePoint(tnNE)},
            {NodePoint(tnSE), NodePoint(tnSW)},     {NodePoint(tnNW), NodePoint(tnSW)},
            {NodePoint(tnNC), rotateRect.center()},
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
        const QRectF r = NodeRect(TTrackerNode(node));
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
    // The brush is reset so later drawing with this painter is not filled.
    Graphics.setBrush(Qt::NoBrush);
}
