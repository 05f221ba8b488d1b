/*
 * Draws each list cell in three layers: a rounded selection highlight, the thumbnail, and a
 * caption under it. The thumbnail, its load state and its rotation all come from the model's own
 * data roles. The picture is rotated, shrunk to fit and centred, with a stepped shadow drawn
 * behind it. When there is no image, a grey square is drawn instead, crossed out if loading
 * failed. sizeHint returns the fixed cell size set by setCellSize, so every cell has the same
 * size.
 */
#include "imagelist/ui/ThumbnailDelegate.h"

#include "imagelist/ImageListModel.h"

#include <QImage>
#include <QPainter>
#include <QTransform>

#include <algorithm>

namespace {
constexpr int Margin = 5;       // around the thumbnail inside its cell
constexpr int ShadowDepth = 3;  // how far the soft shadow reaches below and right
constexpr int CornerRadius = 4; // of the selection highlight
const QColor PlaceholderColor(232, 232, 232);
const QColor FrameColor(190, 190, 190);

// Three offset copies are drawn from the farthest to the nearest, and their alphas build up.
// Offset 3 gets alpha 24, offset 2 gets 48 and offset 1 gets 72, so the shadow is darkest next to
// the picture.
void PaintShadow(QPainter& painter, const QRectF& picture) {
    painter.setPen(Qt::NoPen);
    for (int step = ShadowDepth; step >= 1; --step) {
        painter.setBrush(QColor(0, 0, 0, 24 * (ShadowDepth - step + 1)));
        painter.drawRect(picture.translated(step, step));
    }
}

void PaintPlaceholder(QPainter& painter, const QRect& area, bool failed) {
    // For example, an area of 100 by 80 gives a square of side 160 / 3 = 53, centred in the area.
    const int side = std::min(area.width(), area.height()) * 2 / 3;
    QRect box(0, 0, side, side);
    box.moveCenter(area.center());
    painter.setPen(FrameColor);
    painter.setBrush(PlaceholderColor);
    painter.drawRect(box);
    if (!failed)
        return;
    // A picture that could not be read is crossed out.
    painter.drawLine(box.topLeft(), box.bottomRight());
    painter.drawLine(box.topRight(), box.bottomLeft());
}
} // namespace

TThumbnailDelegate::TThumbnailDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

QSize TThumbnailDelegate::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const {
    return FCell;
}

void TThumbnailDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // The one-pixel inset keeps the highlights of neighbouring cells from touching.
    const QRect cell = option.rect.adjusted(1, 1, -1, -1);
    if (option.state & QStyle::State_Selected) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(SelectionColor);
        painter->drawRoundedRect(cell, CornerRadius, CornerRadius);
    }
    const int captionHeight = option.fontMetrics.height() + 2;
    // Space is taken off for the shadow on the right only; below the picture, the margin and the
    // caption make the room. For example, the default 118 by 128 cell with a 16-pixel font becomes
    // 116 by 126, then a picture area of 103 by 98.
    const QRect picture =
        cell.adjusted(Margin, Margin, -Margin - ShadowDepth, -Margin - captionHeight);
    paintThumbnail(*painter, picture, index);
    const QRect caption(cell.left() + 2, picture.bottom() + Margin, cell.width() - 4,
                        captionHeight);
    paintCaption(*painter, option, caption, index);
    // The restore undoes the pen, brush and render hints set here, so the view's painter is left
    // as it was.
    painter->restore();
}

void TThumbnailDelegate::paintThumbnail(QPainter& painter, const QRect& area,
                                        const QModelIndex& index) const {
    const QImage image = index.data(TImageListModel::ThumbnailRole).value<QImage>();
    const int state = index.data(TImageListModel::ThumbnailStateRole).toInt();
    if (image.isNull()) {
        PaintPlaceholder(painter, area, state == TImageListModel::tsFailed);
        return;
    }
    // Positive angles turn counter-clockwise; the screen's y axis points down.
    const float angle = index.data(TImageListModel::RotationRole).toFloat();
    QTransform turn;
    turn.rotate(-angle);
    // This is the size of the turned image's bounding box. For example, a 200 by 100 image at 90
    // degrees takes up 100 by 200.
    const QRectF turned = turn.mapRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
    // The scale is capped at 1, so small images are never enlarged. Continuing the example in a
    // 103 by 98 area, the scale is min(1, 1.03, 0.49) = 0.49, giving a 49 by 98 box.
    const qreal scale =
        std::min({1.0, area.width() / turned.width(), area.height() / turned.height()});
    QRectF bounds(0, 0, turned.width() * scale, turned.height() * scale);
    bounds.moveCenter(QRectF(area).center());
    // The shadow is painted first so that the image drawn next covers everything except its offset
    // edges.
    PaintShadow(painter, bounds);

    painter.save();
    painter.translate(bounds.center());
    painter.rotate(-angle);
    const QSizeF drawn = QSizeF(image.size()) * scale;
    // The unrotated image is drawn centred on the origin, which has been moved to the box's
    // centre. After the turn it exactly fills the box: 98 by 49 turned becomes 49 by 98.
    painter.drawImage(QRectF(QPointF(-drawn.width() / 2, -drawn.height() / 2), drawn), image);
    painter.restore();
}

void TThumbnailDelegate::paintCaption(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QRect& area, const QModelIndex& index) const {
    const QString caption = index.data(Qt::DisplayRole).toString();
    painter.setPen(option.palette.color(QPalette::Text));
    painter.setFont(option.font);
    // Cutting on the left keeps the end of a long name visible.
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop,
                     option.fontMetrics.elidedText(caption, Qt::ElideLeft, area.width()));
}
