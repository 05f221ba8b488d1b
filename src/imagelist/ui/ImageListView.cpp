/*
 * Shows the image model as a wrapping grid of thumbnail cells, or in strip mode as a single
 * scrolling row with single selection. It handles two kinds of drag. Its own drags carry
 * DragFormat with the view's address and reorder the selected rows through the model's moveImages,
 * with a red insertion line shown meanwhile. Drops of local files are reported as pathsDropped.
 * viewChanged fires after every scroll and resize.
 */
#include "imagelist/ui/ImageListView.h"

#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ThumbnailDelegate.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QUrl>
#include <QWheelEvent>

namespace {
constexpr int LayoutBatch = 200; // rows laid out per step, so a long list shows at once
const QColor InsertionLineColor(Qt::red);
} // namespace

// Custom MIME type that marks the view's own drags; its payload is the view's address.
const QString TImageListView::DragFormat = QStringLiteral("application/x-orvelle-image-list");

// Keeps only URLs naming local files, in the data's order. A drop of remote URLs alone yields an
// empty list, which the drag handlers treat as nothing to accept.
QStringList TImageListView::droppedPaths(const QMimeData* data) {
    QStringList paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths << url.toLocalFile();
    }
    return paths;
}

TImageListView::TImageListView(QWidget* parent)
    : QListView(parent), FDelegate(new TThumbnailDelegate(this)) {
    setObjectName(QStringLiteral("iem"));
    setViewMode(QListView::IconMode);
    // Static movement: the base view never moves items itself; reordering goes through dropEvent
    // and the model.
    setMovement(QListView::Static);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setLayoutMode(QListView::Batched);
    setBatchSize(LayoutBatch);
    setUniformItemSizes(true);
    setGridSize(TThumbnailDelegate::DefaultCell);
    setSpacing(0);
    setItemDelegate(FDelegate);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // In grid mode the rows wrap to the width, so only vertical scrolling is needed; setStripMode
    // swaps these policies.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setDragEnabled(true);
    setAcceptDrops(true);
    // Drops land on the viewport, the widget under the pointer.
    viewport()->setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    // Qt's own drop indicator is off; paintEvent draws the insertion line instead.
    setDropIndicatorShown(false);
}

void TImageListView::setImageModel(TImageListModel* model) {
    FModel = model;
    setModel(model);
}

// Sorted ascending; empty when there is no selection model.
QList<int> TImageListView::selectedRows() const {
    QList<int> rows;
    if (!selectionModel())
        return rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Prefers the current index if it is selected, else the lowest selected row, else -1. With rows 2
// and 5 selected, current 5 gives 5, while an unselected current at 3 gives 2.
int TImageListView::selectedRow() const {
    if (!selectionModel())
        return -1;
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel()->isSelected(current))
        return current.row();
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.front();
}

void TImageListView::selectRow(int row) {
    // Out-of-range rows and a missing model are ignored. Otherwise the row becomes the only
    // selection and the current one, and is scrolled into view.
    if (!FModel || row < 0 || row >= FModel->count())
        return;
    const QModelIndex index = FModel->index(row, 0);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    scrollTo(index);
}

// The row a drop at position goes before. The left half of a cell gives that cell's row, the right
// half the next row, and empty space the count, after the last. The right half of row 3 gives 4.
int TImageListView::insertionRow(const QPoint& position) const {
    if (!FModel)
        return -1;
    const QModelIndex index = indexAt(position);
    if (!index.isValid())
        return FModel->count();
    const QRect cell = visualRect(index);
    return position.x() < cell.center().x() ? index.row() : index.row() + 1;
}

QMimeData* TImageListView::selectionDragData() const {
    // The caller takes ownership; startDrag hands the data to QDrag, which keeps it.
    auto* data = new QMimeData;
    // The list's own address tells its drags apart from those of another list.
    data->setData(DragFormat, QByteArray::number(reinterpret_cast<quintptr>(this)));
    return data;
}

// A strip is one unwrapped row with a horizontal scrollbar and single selection; leaving strip
// mode restores wrapping and extended selection. On entering it, selectRow narrows any
// multi-selection to selectedRow's choice and scrolls it into view.
void TImageListView::setStripMode(bool strip) {
    setWrapping(!strip);
    setSelectionMode(strip ? QAbstractItemView::SingleSelection
                           : QAbstractItemView::ExtendedSelection);
    setHorizontalScrollBarPolicy(strip ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(strip ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    const int row = selectedRow();
    if (strip && row >= 0)
        selectRow(row);
}

void TImageListView::setCellSize(QSize size) {
    // The delegate paints cells and the grid places them at the same size, so both change
    // together.
    FDelegate->setCellSize(size);
    setGridSize(size);
}

void TImageListView::keyPressEvent(QKeyEvent* event) {
    // Delete emits deleteRequested only when there are images; otherwise the key goes to the base
    // view.
    if (event->key() == Qt::Key_Delete && FModel && FModel->count() > 0) {
        Q_EMIT deleteRequested();
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

void TImageListView::mousePressEvent(QMouseEvent* event) {
    // A right press selects the image under it only if that image is not already selected, so a
    // right click inside a multi-selection keeps it. The press is consumed, so the base view
    // neither changes the selection nor starts a drag.
    if (event->button() == Qt::RightButton && FModel && FModel->count() > 0) {
        // The context menu acts on the image under the pointer.
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && !selectionModel()->isSelected(index))
            selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        event->accept();
        return;
    }
    QListView::mousePressEvent(event);
}

void TImageListView::wheelEvent(QWheelEvent* event) {
    // Along the way the list scrolls: down the rows of a grid, across a single row.
    QScrollBar* bar = isWrapping() ? verticalScrollBar() : horizontalScrollBar();
    // Touchpads give pixel deltas and mouse wheels angle deltas, 120 per notch. The vertical part
    // is used, else the horizontal one, so a wheel notch down moves the bar 120 pixels on in
    // either mode.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() : event->pixelDelta();
    bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()));
    event->accept();
}

void TImageListView::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // Fires after every scroll, and the override below after every resize, since either can change
    // which cells are visible.
    Q_EMIT viewChanged();
}

void TImageListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    Q_EMIT viewChanged();
}

// Ignores the offered actions and always runs a move drag of the current or first selected row,
// showing its thumbnail fitted into 64x64. exec returns once the drag ends, and the insertion line
// is then cleared.
void TImageListView::startDrag(Qt::DropActions) {
    const int row = selectedRow();
    if (row < 0)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(selectionDragData());
    const QImage thumbnail =
        FModel->data(FModel->index(row, 0), TImageListModel::ThumbnailRole).value<QImage>();
    if (!thumbnail.isNull())
        drag->setPixmap(QPixmap::fromImage(thumbnail.scaled(64, 64, Qt::KeepAspectRatio)));
    drag->exec(Qt::MoveAction);
    showInsertionAt(-1);
}

void TImageListView::dragEnterEvent(QDragEnterEvent* event) {
    // Accepts the view's own drags and drags carrying at least one local file; anything else is
    // refused on entry.
    if (isOwnDrag(event->mimeData()) || !droppedPaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void TImageListView::dragMoveEvent(QDragMoveEvent* event) {
    // The base class scrolls near the edges; whether to accept is decided here.
    QListView::dragMoveEvent(event);
    if (isOwnDrag(event->mimeData())) {
        // Own drags show the insertion line and force MoveAction, whatever action was proposed.
        showInsertionAt(insertionRow(event->position().toPoint()));
        event->setDropAction(Qt::MoveAction);
        event->accept();
    } else if (!droppedPaths(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    } else {
        event->ignore();
    }
}

void TImageListView::dragLeaveEvent(QDragLeaveEvent* event) {
    QListView::dragLeaveEvent(event);
    showInsertionAt(-1);
}

void TImageListView::dropEvent(QDropEvent* event) {
    showInsertionAt(-1);
    if (isOwnDrag(event->mimeData())) {
        // The target row comes from the drop point the same way as the line shown during the move.
        const int before = insertionRow(event->position().toPoint());
        FModel->moveImages(selectedRows(), before);
        if (const int row = selectedRow(); row >= 0)
            scrollTo(FModel->index(row, 0));
        // The entries were moved here; the drag must not remove anything at its source.
        event->setDropAction(Qt::IgnoreAction);
        event->accept();
        return;
    }
    const QStringList paths = droppedPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Files and folders go out unchanged for the owner to add.
    Q_EMIT pathsDropped(paths);
}

void TImageListView::paintEvent(QPaintEvent* event) {
    QListView::paintEvent(event);
    // FInsertionRow is -1 when no line is shown; otherwise the line is drawn over the painted
    // cells.
    if (FInsertionRow < 0)
        return;
    QPainter painter(viewport());
    painter.fillRect(insertionLine(FInsertionRow), InsertionLineColor);
}

bool TImageListView::isOwnDrag(const QMimeData* data) const {
    // Own only if the payload equals this view's address, so a drag from another list counts as
    // foreign; without a model nothing counts as own.
    return FModel && data->data(DragFormat) == QByteArray::number(reinterpret_cast<quintptr>(this));
}

void TImageListView::showInsertionAt(int row) {
    // dragMoveEvent calls this on every move, so the viewport is repainted only when the row
    // changes.
    if (row == FInsertionRow)
        return;
    FInsertionRow = row;
    viewport()->update();
}

QRect TImageListView::insertionLine(int row) const {
    // A line along the gap before the cell, or after the last one.
    const int count = FModel ? FModel->count() : 0;
    if (count == 0)
        return {};
    // A row at or past the count draws just after the last cell's right edge: with 10 rows, row 10
    // uses cell 9.
    const bool after = row >= count;
    const QRect cell = visualRect(FModel->index(after ? count - 1 : row, 0));
    const int x = after ? cell.right() + 1 : cell.left();
    // The line is InsertionLineWidth wide, centred on x, and inset by InsertionLineInset from the
    // cell's top and bottom.
    return QRect(x - InsertionLineWidth / 2, cell.top() + InsertionLineInset, InsertionLineWidth,
                 cell.height() - 2 * InsertionLineInset);
}
