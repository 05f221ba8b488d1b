#pragma once

#include <QColor>
#include <QSize>
#include <QStyledItemDelegate>

// Draws one image of the list: its thumbnail, turned by its rotation, over a soft shadow, and
// its caption below, cut on the left when it does not fit, so the end of the name shows.
class TThumbnailDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr QSize DefaultCell{118, 128};
    static constexpr QColor SelectionColor{193, 220, 252};

    explicit TThumbnailDelegate(QObject* parent = nullptr);

    void setCellSize(QSize size) { FCell = size; }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

private:
    void paintThumbnail(QPainter& painter, const QRect& area, const QModelIndex& index) const;
    void paintCaption(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
                      const QModelIndex& index) const;

    QSize FCell = DefaultCell;
};
