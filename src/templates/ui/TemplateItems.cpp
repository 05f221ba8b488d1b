/*
 * Sets up the shared list look and creates thumbnail items. Each cell is the thumbnail plus
 * margins and a caption strip: 200+12=212 wide and 216+24+12=252 high.
 */
#include "templates/ui/TemplateItems.h"

#include <QFileInfo>
#include <QImageReader>
#include <QListWidget>

namespace {
constexpr int CellMargin = 12;
constexpr int CaptionHeight = 24;

// The thumbnail scaled into its box, read at the reduced size so large pictures stay cheap.
QIcon ThumbnailIcon(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // An invalid size, such as for an unreadable file, leaves the reader at full size. A failed
    // read gives an empty icon.
    if (size.isValid())
        reader.setScaledSize(size.scaled(TemplateThumbnailSize, Qt::KeepAspectRatio));
    return QIcon(QPixmap::fromImage(reader.read()));
}
} // namespace

void SetupTemplateList(QListWidget& list, int visibleColumns) {
    list.setViewMode(QListView::IconMode);
    list.setMovement(QListView::Static);
    list.setResizeMode(QListView::Adjust);
    list.setIconSize(TemplateThumbnailSize);
    const QSize cell(TemplateThumbnailSize.width() + CellMargin,
                     TemplateThumbnailSize.height() + CaptionHeight + CellMargin);
    list.setGridSize(cell);
    list.setTextElideMode(Qt::ElideLeft);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    // The minimum width is the cells plus a margin on each side: one column gives 236, three give
    // 660. Every minimum height is 264.
    list.setMinimumSize(cell.width() * visibleColumns + 2 * CellMargin, cell.height() + CellMargin);
}

QListWidgetItem* NewTemplateItem(const QString& thumbPath) {
    const QString name = QFileInfo(thumbPath).completeBaseName();
    auto* item = new QListWidgetItem(ThumbnailIcon(thumbPath), name);
    item->setToolTip(name);
    item->setData(Qt::AccessibleTextRole, name);
    // The item has no list yet; the caller's addItem gives the list ownership of it.
    return item;
}
