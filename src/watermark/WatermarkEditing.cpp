/*
 * Converts preview gestures into panel values. A drag direction becomes a clockwise angle, a box
 * size becomes a manual scale, and a box position becomes an anchor plus percent offsets. A handle
 * turned by the layer's rotation is mapped to the nearest double-arrow cursor.
 */
#include "watermark/WatermarkEditing.h"

#include "core/Round.h"

#include <cmath>
#include <numbers>

namespace {
constexpr float NoSizeScale = 60;

// The double arrows by their direction on screen, clockwise from pointing right, 45 degrees
// apart.
constexpr Qt::CursorShape ResizeShapes[] = {Qt::SizeHorCursor, Qt::SizeFDiagCursor,
                                            Qt::SizeVerCursor, Qt::SizeBDiagCursor};
constexpr double ShapeStep = 45;

// Direction of a handle's pull on the unturned box, clockwise from pointing right.
double NodeDirection(TTrackerNode node) {
    switch (node) {
    case tnNW:
    case tnSE:
        return 45;
    case tnNC:
    case tnSC:
        return 90;
    case tnNE:
    case tnSW:
        return 135;
    default:
        return 0;
    }
}

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

long double Round(long double value) {
    return static_cast<long double>(RoundEven(value));
}
} // namespace

double DragAngle(double dx, double dy) {
    // Screen y grows downward, so a negative dy means the cursor is above the pivot. For dx 1 and
    // dy 1, atan gives 45 and the result is 135. For dx -1 and dy -1 it is 315. A cursor exactly
    // on the pivot gives 180.
    if (dx == 0)
        return dy < 0 ? 0 : 180;
    if (dy == 0)
        return dx > 0 ? 90 : 270;
    const double a = Degrees(std::atan(dx / dy));
    if (dy > 0)
        return 180 - a;
    return dx > 0 ? -a : 360 - a;
}

float ScaleFromBox(QSizeF area, QSizeF box) {
    if (area.width() <= 0 || area.height() <= 0 || box.height() <= 0)
        return NoSizeScale;
    // The box's limiting side decides which ratio is used. For an area of 200 by 100 and a box of
    // 100 by 25, the box is relatively wider, so the scale is 100·100/200 = 50.
    if (area.width() / area.height() >= box.width() / box.height())
        return static_cast<float>(box.height() * 100 / area.height());
    return static_cast<float>(box.width() * 100 / area.width());
}

TAlignInfo AlignFromBox(QPointF corner, QSizeF box, QSizeF area) {
    const long double relX = std::trunc(corner.x()), relY = std::trunc(corner.y());
    const long double aw = Round(area.width()), ah = Round(area.height());
    const long double w = box.width(), h = box.height();
    // These are the offsets from the left, centred and right anchors. For a 100 by 100 area and a
    // 20 by 20 box at (40, 40), they are 40, 0 and -40.
    const long double columns[3] = {relX, relX - Round(aw / 2 - w / 2), relX + Round(w) - aw};
    const long double rows[3] = {relY, relY - Round(ah / 2 - h / 2), relY + Round(h) - ah};
    int best = amTopLeft;
    long double bestDistance = -1;
    // The anchor index is read row by row, with mode % 3 as the column and mode / 3 as the row.
    // Only a strictly smaller distance replaces the best, so ties keep the earlier anchor.
    for (int mode = amTopLeft; mode <= amButtomRight; ++mode) {
        const long double dx = columns[mode % 3], dy = rows[mode / 3];
        const long double distance = dx * dx + dy * dy;
        if (bestDistance < 0 || distance < bestDistance) {
            best = mode;
            bestDistance = distance;
        }
    }
    TAlignInfo align;
    align.ModeIdx = static_cast<TAlignMode>(best);
    align.OffsetX = aw > 0 ? static_cast<int>(RoundEven(columns[best % 3] * 100 / aw)) : 0;
    align.OffsetY = ah > 0 ? static_cast<int>(RoundEven(rows[best / 3] * 100 / ah)) : 0;
    return align;
}

Qt::CursorShape ResizeCursorShape(TTrackerNode node, double rotate) {
    const double direction = std::fmod(NodeDirection(node) + rotate, 180);
    // The direction is folded into 0..180 and rounded to a 45-degree step. A step of 4, from
    // directions near 180, wraps back to the horizontal arrow. For example, tnNW turned by 50
    // degrees gives 95, step 2, and the vertical arrow.
    const long step = std::lround((direction < 0 ? direction + 180 : direction) / ShapeStep);
    return ResizeShapes[step % 4];
}
