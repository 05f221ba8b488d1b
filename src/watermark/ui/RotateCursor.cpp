#include "watermark/ui/RotateCursor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
constexpr int Side = 24;
constexpr qreal Radius = 8;
// The arc leaves a gap at the top right, where the arrow head sits.
constexpr qreal ArcStart = 60;
constexpr qreal ArcSpan = 280;

// A circular arrow turning clockwise, outlined in white so it shows on dark and light pictures.
QPixmap DrawRotateArrow() {
    QPixmap picture(Side, Side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(Side / 2.0, Side / 2.0);
    const QRectF circle(centre - QPointF(Radius, Radius), QSizeF(2 * Radius, 2 * Radius));
    QPainterPath arc;
    arc.arcMoveTo(circle, ArcStart);
    arc.arcTo(circle, ArcStart, ArcSpan);
    const QPointF tip = arc.pointAtPercent(0);
    QPainterPath head;
    head.moveTo(tip + QPointF(-5, -3));
    head.lineTo(tip + QPointF(3, -3));
    head.lineTo(tip + QPointF(1, 5));
    head.closeSubpath();
    for (const auto& [colour, width] :
         {std::pair{QColor(Qt::white), 4.0}, {QColor(Qt::black), 2.0}}) {
        painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(arc);
        painter.setBrush(colour);
        painter.drawPath(head);
    }
    return picture;
}
} // namespace

const QCursor& RotateCursor() {
    static const QCursor cursor(DrawRotateArrow(), Side / 2, Side / 2);
    return cursor;
}
