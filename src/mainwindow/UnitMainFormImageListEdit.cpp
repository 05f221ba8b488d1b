/*
 * Edit handlers of the main window's image list: removing, moving, sorting and rotating entries.
 * Each handler first checks that the list manager exists, then takes rows from the view. Remove
 * and rotate act on every selected row in thumbnail mode and on the one shown row in preview mode.
 * The rows and the model go to the manager, and afterwards the image count, the
 * selection-dependent controls or the preview are refreshed. Cached previews of removed files are
 * dropped by path before the model loses those rows.
 */
#include "mainwindow/UnitMainForm.h"

#include "engine/ui/UnitQtHost.h"
#include "imagelist/UnitImageListManager.h"
#include "imagelist/UnitImageListModel.h"
#include "imagelist/ui/UnitImageListView.h"
#include "mainwindow/UnitImageListPanel.h"
#include "preview/UnitPreviewmanager.h"

#include <QItemSelection>
#include <QToolButton>

#include <algorithm>
#include <numeric>

namespace {
const QString CantLoadEngineMessage = QStringLiteral("Can't load ImageManager.dll");
}

void TMainForm::RemoveImageSelectedClick() {
    if (!FImageListManager) {
        FHost->ask(TMsgIcon::Error, CantLoadEngineMessage, TMsgButtons::Ok);
        return;
    }
    // In preview mode only the shown row counts, and no selection (-1) gives an empty list, so
    // nothing is removed.
    QList<int> rows = iem->selectedRows();
    if (!panel_imageList->ThumbnailMode()) {
        const int row = iem->selectedRow();
        rows = row >= 0 ? QList<int>{row} : QList<int>{};
    }
    // Paths are read before RemoveImages, because once rows are gone the same numbers would name
    // other files.
    for (const int row : rows)
        FPreviewManager->RemovePreview(FImageList->path(row));
    FImageListManager->RemoveImages(mdRemoveSelected, *FImageList, rows);
    UpdateImageCount();
    SelectImageChange();
}

void TMainForm::RemoveImageAllClick() {
    if (!FImageListManager) {
        FHost->ask(TMsgIcon::Error, CantLoadEngineMessage, TMsgButtons::Ok);
        return;
    }
    FPreviewManager->RemoveAllPreview();
    FImageListManager->RemoveImages(mdRemoveAll, *FImageList, {});
    UpdateImageCount();
    SelectImageChange();
}

void TMainForm::MoveImageClick(const QObject* button) {
    const int selected = iem->selectedRow();
    if (selected < 0 || !FImageListManager)
        return;
    // The front button moves the image one row down the list and the other button one row up. For
    // example, row 3 becomes 4 or 2.
    const int target = button == panel_imageList->btn_ImageFront ? selected + 1 : selected - 1;
    // Moving past either end of the list does nothing, and nothing is deselected either.
    if (target < 0 || target >= FImageList->count())
        return;
    // The selection is cleared before the move and set on the target row after it, so the moved
    // image stays the selected one.
    iem->clearSelection();
    FImageListManager->MoveImage(selected, target, *FImageList);
    iem->selectRow(target);
    iem->scrollTo(FImageList->index(target, 0));
    UpdateImageCount();
    SelectImageChange();
}

void TMainForm::SortImagesClick(QAction* item) {
    if (!FImageListManager)
        return;
    panel_imageList->TickSortItem(item);
    // Thumbnail mode keeps every selected image selected; preview mode the one shown.
    QStringList remembered;
    // Paths are remembered instead of rows, because sorting changes every row number.
    if (panel_imageList->ThumbnailMode()) {
        for (const int row : iem->selectedRows())
            remembered << FImageList->path(row);
    } else if (const int row = iem->selectedRow(); row >= 0) {
        remembered << FImageList->path(row);
    }
    FImageListManager->SortImages(panel_imageList->SortKey(), panel_imageList->SortDirection(),
                                  *FImageList);
    QItemSelection selection;
    for (const QString& path : remembered) {
        // A path no longer found gives a negative index, which max() turns into row 0.
        const QModelIndex index = FImageList->index(std::max(FImageList->indexOfPath(path), 0), 0);
        selection.select(index, index);
    }
    // ClearAndSelect replaces the old selection. With nothing remembered, the selection ends up
    // empty.
    iem->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!remembered.isEmpty()) {
        const QModelIndex first =
            FImageList->index(std::max(FImageList->indexOfPath(remembered.front()), 0), 0);
        // NoUpdate moves the current index to the first remembered image without touching the
        // selection just set.
        iem->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        iem->scrollTo(first);
    }
    UpdateImageCount();
}

void TMainForm::RotateSelectedImageClick(float angle) {
    if (!FImageListManager)
        return;
    const bool thumbnails = panel_imageList->ThumbnailMode();
    QList<int> rows = iem->selectedRows();
    if (!thumbnails) {
        const int row = iem->selectedRow();
        rows = row >= 0 ? QList<int>{row} : QList<int>{};
    }
    if (rows.isEmpty())
        return;
    // Controls stay disabled while RotateImages works on the list and are enabled again after it
    // returns.
    SetControlsEnabled(false);
    FImageListManager->RotateImages(*FImageList, rows, angle, thumbnails);
    SetControlsEnabled(true);
    // In preview mode the shown picture is rebuilt with the new angle.
    if (!thumbnails)
        RotatePreview(angle);
}

void TMainForm::RotateAllImageClick(float angle) {
    if (!FImageListManager || FImageList->count() == 0)
        return;
    // The list holds rows 0 to count-1; for three images, iota fills it with {0, 1, 2}.
    QList<int> rows(FImageList->count());
    std::iota(rows.begin(), rows.end(), 0);
    SetControlsEnabled(false);
    // Unlike the selected-rows rotation, this passes true even in preview mode.
    FImageListManager->RotateImages(*FImageList, rows, angle, true);
    SetControlsEnabled(true);
    if (!panel_imageList->ThumbnailMode())
        RotatePreview(angle);
}
