/*
 * Paints the program's square emblem at the requested side, with every coordinate a fraction of
 * that side, so one drawing serves each size asked for. A rounded blue square is drawn first, then
 * hills, a sun and a translucent band are clipped to it.
 */
#include "mainwindow/ProgramEmblem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QPixmap ProgramEmblem(int side) {
    QPixmap emblem(side, side);
    emblem.fill(Qt::transparent);
    QPainter painter(&emblem);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the antialiased edge on pixel centres, so the rounded square is
    // not cut off at the pixmap's border.
    const QRectF box(0.5, 0.5, side - 1.0, side - 1.0);
    QLinearGradient sky(box.topLeft(), box.bottomLeft());
    sky.setColorAt(0, QColor(0x4a, 0x7f, 0xc1));
    sky.setColorAt(1, QColor(0x23, 0x4d, 0x86));
    painter.setPen(Qt::NoPen);
    painter.setBrush(sky);
    painter.drawRoundedRect(box, side * 0.18, side * 0.18);

    // A photograph's hills under a sun, stamped with a translucent band: the watermark.
    QPainterPath hills;
    hills.moveTo(box.left(), box.bottom() - side * 0.22);
    hills.quadTo(side * 0.3, side * 0.45, side * 0.55, box.bottom() - side * 0.25);
    hills.quadTo(side * 0.75, side * 0.5, box.right(), box.bottom() - side * 0.3);
    hills.lineTo(box.right(), box.bottom());
    hills.lineTo(box.left(), box.bottom());
    hills.closeSubpath();
    // Clipping to the same rounded square keeps the hills and the band out of the transparent
    // corners; for side 64 the corner radius is 11.52.
    painter.setClipPath([&] {
        QPainterPath clip;
        clip.addRoundedRect(box, side * 0.18, side * 0.18);
        return clip;
    }());
    painter.fillPath(hills, QColor(0x5c, 0xb0, 0x3f));
    painter.setBrush(QColor(0xff, 0xd2, 0x4a));
    painter.drawEllipse(QPointF(side * 0.7, side * 0.3), side * 0.11, side * 0.11);
    painter.setBrush(QColor(255, 255, 255, 120));
    // The band runs from 56% to 70% of the side, e.g. y 35.84 to 44.8 for side 64.
    painter.drawRect(QRectF(box.left(), side * 0.56, box.width(), side * 0.14));
    return emblem;
}
