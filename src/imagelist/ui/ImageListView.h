#pragma once

#include <QListView>
#include <QStringList>

class QMimeData;
class TImageListModel;
class TThumbnailDelegate;

// The thumbnail list of the images to convert: multi-selection, the Delete key, dragging
// images to another place with a red line at the insertion point, files and folders dropped
// from the desktop, and the wheel moving the list by its distance in pixels.
class TImageListView : public QListView {
    Q_OBJECT
public:
    static constexpr int InsertionLineWidth = 2;
    static constexpr int InsertionLineInset = 10; // from the thumbnail's edges
    static const QString DragFormat;              // images dragged inside the list

    // The local files and folders a drop from outside carries, in the drop's order.
    static QStringList droppedPaths(const QMimeData* data);

    explicit TImageListView(QWidget* parent = nullptr);

    void setImageModel(TImageListModel* model);
    TImageListModel* imageModel() const { return FModel; }
    // Selected rows in ascending order.
    QList<int> selectedRows() const;
    // The current image when it is selected, else the first selected one; -1 without any.
    int selectedRow() const;
    // Makes the row the only selected image and scrolls it into view.
    void selectRow(int row);
    // Where dropped images would go: the row they would be put before (the count: the end).
    int insertionRow(const QPoint& position) const;
    // What a drag of the selected images carries.
    QMimeData* selectionDragData() const;
    // One row along the bottom of the preview, one image selected at a time; otherwise a grid
    // of as many columns as fit, with multiple selection.
    void setStripMode(bool strip);
    bool stripMode() const { return !isWrapping(); }
    // The size of one thumbnail cell.
    void setCellSize(QSize size);

Q_SIGNALS:
    // The Delete key in a list that is not empty.
    void deleteRequested();
    // Local files and folders dropped from outside, in the drop's order.
    void pathsDropped(const QStringList& paths);
    // The list was scrolled or its visible area changed size.
    void viewChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void resizeEvent(QResizeEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool isOwnDrag(const QMimeData* data) const;
    void showInsertionAt(int row);
    QRect insertionLine(int row) const;

    TImageListModel* FModel = nullptr;
    TThumbnailDelegate* FDelegate;
    int FInsertionRow = -1; // where the red line is, -1: nowhere
};
