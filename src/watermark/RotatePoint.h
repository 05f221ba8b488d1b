#pragma once

#include <QPointF>

#include <cmath>
#include <numbers>

// Turns p by the given degrees about the pivot, clockwise on a y-down surface. Whole quarter
// turns are exact, so a turn by 0 or 360 degrees leaves a point on a box edge on that edge.
inline QPointF RotatePoint(QPointF p, double degrees, QPointF pivot) {
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360.0;
    double s = 0, c = 1;
    if (a == 90) {
        s = 1, c = 0;
    } else if (a == 180) {
        s = 0, c = -1;
    } else if (a == 270) {
        s = -1, c = 0;
    } else if (a != 0) {
        const double r = a * std::numbers::pi / 180.0;
        s = std::sin(r), c = std::cos(r);
    }
    const double dx = p.x() - pivot.x(), dy = p.y() - pivot.y();
    return {pivot.x() + dx * c - dy * s, pivot.y() + dx * s + dy * c};
}
