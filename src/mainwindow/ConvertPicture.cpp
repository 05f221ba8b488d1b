/*
 * Draws a custom-painted Convert button: a rounded gradient with a white arrow and a label. The
 * gradient colours depend on normal, hover, pressed or disabled. Enter, leave, press and release
 * move FState, and each real change repaints. The mouse gives a click only when the left button is
 * pressed and then released inside. The keyboard and screen readers go through QAbstractButton's
 * clicked, which is forwarded to the same Clicked signal.
 */
#include "mainwindow/ConvertPicture.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
struct TPictureColors {
    QColor Top;
    QColor Bottom;
    QColor Border;
};

TPictureColors ColorsOf(TConvertPicture::TPictureState state, bool enabled) {
    // A disabled button ignores its state and always takes the grey set.
    if (!enabled)
        return {QColor(0xd5, 0xd8, 0xdc), QColor(0xbf, 0xc3, 0xc8), QColor(0xa9, 0xae, 0xb4)};
    switch (state) {
    case TConvertPicture::psHover:
        return {QColor(0x6f, 0xc2, 0x4f), QColor(0x3f, 0x9a, 0x2a), QColor(0x2f, 0x7a, 0x1e)};
    case TConvertPicture::psPressed:
        return {QColor(0x36, 0x86, 0x23), QColor(0x4f, 0xa8, 0x37), QColor(0x25, 0x63, 0x17)};
    default:
        return {QColor(0x5c, 0xb0, 0x3f), QColor(0x38, 0x8c, 0x24), QColor(0x2a, 0x6e, 0x1b)};
    }
}

void DrawArrow(QPainter& painter, const QRectF& box) {
    // The shaft spans 36% of the box height around its middle and runs from the left edge to the
    // centre. The head goes from the centre to the right edge over the full height.
    QPainterPath arrow;
    const qreal midY = box.center().y();
    arrow.moveTo(box.left(), midY - box.height() * 0.18);
    arrow.lineTo(box.center().x(), midY - box.height() * 0.18);
    arrow.lineTo(box.center().x(), box.top());
    arrow.lineTo(box.right(), midY);
    arrow.lineTo(box.center().x(), box.bottom());
    arrow.lineTo(box.center().x(), midY + box.height() * 0.18);
    arrow.lineTo(box.left(), midY + box.height() * 0.18);
    arrow.closeSubpath();
    painter.fillPath(arrow, Qt::white);
}
} // namespace

TConvertPicture::TConvertPicture(QWidget* parent) : QAbstractButton(parent) {
    setObjectName(QStringLiteral("img_convert"));
    setText(QStringLiteral("Convert"));
    // The mouse is handled below; the keyboard and screen readers press it as a button.
    connect(this, &QAbstractButton::clicked, this, &TConvertPicture::Clicked);
    setCursor(Qt::PointingHandCursor);
    setToolTip(QStringLiteral("Convert"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize TConvertPicture::sizeHint() const {
    return {150, 56};
}

void TConvertPicture::paintEvent(QPaintEvent*) {
    // Space held down on it shows it pressed as the mouse does.
    const TPictureState shown = isDown() ? psPressed : FState;
    const TPictureColors colors = ColorsOf(shown, isEnabled());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1.5-pixel inset keeps the 1.5-pixel border inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient fill(frame.topLeft(), frame.bottomLeft());
    fill.setColorAt(0, colors.Top);
    fill.setColorAt(1, colors.Bottom);
    painter.setPen(QPen(colors.Border, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(frame, 8, 8);

    if (hasFocus()) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(frame.adjusted(4, 4, -4, -4), 5, 5);
    }
    // When pressed, the arrow and text move one pixel right and down.
    const qreal shift = shown == psPressed ? 1 : 0;
    // At the 150 by 56 hint, the frame is 53 high, so the arrow box is about 22 square, 16 pixels
    // in from the left, and the text starts 8 pixels after it.
    const qreal side = frame.height() * 0.42;
    DrawArrow(painter,
              QRectF(frame.left() + 16 + shift, frame.center().y() - side / 2 + shift, side, side));
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.35);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(frame.adjusted(16 + side + 8 + shift, shift, 0, shift),
                     Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("Convert"));
}

void TConvertPicture::SetState(TPictureState state) {
    // Setting the same state again causes no repaint.
    if (FState == state)
        return;
    FState = state;
    update();
}

void TConvertPicture::enterEvent(QEnterEvent*) {
    SetState(psHover);
}

void TConvertPicture::leaveEvent(QEvent*) {
    SetState(psNormal);
}

void TConvertPicture::mousePressEvent(QMouseEvent* event) {
    // Other buttons are ignored and do not reach the base class.
    if (event->button() == Qt::LeftButton)
        SetState(psPressed);
}

void TConvertPicture::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    // The click counts only if the press began here and the release is inside. Pressing, dragging
    // out and releasing just returns the picture to normal.
    const bool inside = rect().contains(event->position().toPoint());
    const bool pressed = FState == psPressed;
    SetState(inside ? psHover : psNormal);
    if (inside && pressed)
        Q_EMIT Clicked();
}
