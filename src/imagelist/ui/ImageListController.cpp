/*
 * Connects the image list panel's buttons, menu items and view signals to the list manager, and
 * keeps counts, buttons and selection in step with the list model. Adds and downloads go through
 * RunListWork: the window is switched off through BusyChanged, and the manager's callback ends the
 * work. Commands check for a null manager first, because one may not be set. Bursts of scroll and
 * resize signals restart a single-shot timer; when it fires, the cache is recentred and entries
 * whose file is gone are dropped. Selection changes refresh the buttons and are passed on through
 * the hub.
 */
#include "imagelist/ui/ImageListController.h"

#include "core/Host.h"
#include "core/Round.h"
#include "core/ui/WindowHub.h"
#include "imagelist/DroppedPaths.h"
#include "imagelist/ImageListManager.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListPanel.h"
#include "imagelist/ui/ImageListView.h"
#include "imagelist/ui/LoadFromURL.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelection>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <deque>
#include <memory>
#include <numeric>

namespace {
// The add commands report the first message when no manager is set, the remove commands the
// second.
const QString NoEngineMessage = QStringLiteral("ImageManager.dll is invalid.");
const QString CantLoadEngineMessage = QStringLiteral("Can't load ImageManager.dll");
const QString SelectImagesCaption = QStringLiteral("Select images");
// Scrolling and resizing come in bursts; the list is checked once a burst is over.
constexpr int ViewChangeDelayMs = 150;
// The strip's height stays within these fractions of the view area.
constexpr double MinStripShare = 0.2;
// With a 600-pixel view area the strip stays between 120 and 300 pixels.
constexpr double MaxStripShare = 0.5;

int Round(long double value) {
    return static_cast<int>(RoundEven(value));
}

// One add after another, then done.
void AddInTurn(TKoImageListManager& manager, TImageListModel& list,
               const std::shared_ptr<std::deque<TAddImageInfo>>& adds,
               const std::function<void()>& done) {
    // Each add's done calls AddInTurn again with the shortened deque, so the next add starts only
    // after the previous one ends. The shared deque lives as long as a pending callback holds it.
    // An empty deque, such as a drop with nothing usable, calls done at once, so the busy state
    // still ends.
    if (adds->empty()) {
        done();
        return;
    }
    // The front is copied before pop_front, which would destroy it.
    const TAddImageInfo info = adds->front();
    adds->pop_front();
    // The manager and the list are captured by reference and must outlive the whole chain.
    manager.AddImages(info, list,
                      [&manager, &list, adds, done] { AddInTurn(manager, list, adds, done); });
}
} // namespace

TImageListController::TImageListController(TImageListModel& list, TImageListPanel& panel,
                                           IKoHost& host, TWindowHub& hub, TImageListInputs inputs,
                                           QObject* parent)
    : QObject(parent), FList(list), FPanel(panel), FView(*panel.iem), FHost(host), FHub(hub),
      FInputs(std::move(inputs)), FViewChangeTimer(new QTimer(this)) {
    // Every viewChanged restarts the timer, so ViewChanged runs once, 150 ms after the last signal
    // of a burst.
    FViewChangeTimer->setSingleShot(true);
    FViewChangeTimer->setInterval(ViewChangeDelayMs);
    // AddRemoveItems adds further actions to these lists.
    FRemoveItems = {FPanel.bmi_Remove, FPanel.pmi_Remove};
    FRemoveAllItems = {FPanel.bmi_RemoveAll, FPanel.pmi_RemoveAll};
    Connect();
    ConnectCommands();
    // Sets the buttons and the empty-list tip before the model sends any signal.
    UpdateImageCount();
}

void TImageListController::AddRemoveItems(QAction* remove, QAction* removeAll) {
    FRemoveItems << remove;
    FRemoveAllItems << removeAll;
    UpdateImageCount();
}

void TImageListController::Connect() {
    connect(&FView, &TImageListView::deleteRequested, this,
            &TImageListController::RemoveSelectedClick);
    connect(&FPanel, &TImageListPanel::PathsDropped, this, &TImageListController::AddDropped);
    connect(FView.selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TImageListController::SelectionChanged);
    connect(FView.selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TImageListController::SelectionChanged);
    // Dragging images to another place moves the selection with them.
    connect(&FList, &QAbstractItemModel::layoutChanged, this,
            &TImageListController::UpdateListButtons);
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(&FList, changed, this, &TImageListController::UpdateImageCount);
    connect(&FList, &QAbstractItemModel::modelReset, this, &TImageListController::UpdateImageCount);
    // qOverload picks the argument-less start(), which restarts a timer that is already running.
    connect(&FView, &TImageListView::viewChanged, FViewChangeTimer, qOverload<>(&QTimer::start));
    connect(FViewChangeTimer, &QTimer::timeout, this, &TImageListController::ViewChanged);
    connect(&FPanel, &TImageListPanel::SplitterMoved, this, &TImageListController::StripMoved);
    connect(FPanel.btn_preview, &QToolButton::clicked, this, &TImageListController::ToggleMode);
}

void TImageListController::ConnectCommands() {
    TImageListPanel* panel = &FPanel;
    for (QAction* item : {panel->bmi_AddFromURL, panel->pmi_AddFromURL})
        connect(item, &QAction::triggered, this, &TImageListController::AddFromAddressClick);
    for (QAction* item : {panel->bmi_Add, panel->pmi_Add})
        connect(item, &QAction::triggered, this, &TImageListController::AddSelectedClick);
    for (QAction* item : {panel->bmi_AddFolder, panel->pmi_AddFolder})
        connect(item, &QAction::triggered, this, &TImageListController::AddFolderClick);
    for (QAction* item : {panel->bmi_Remove, panel->pmi_Remove})
        connect(item, &QAction::triggered, this, &TImageListController::RemoveSelectedClick);
    for (QAction* item : {panel->bmi_RemoveAll, panel->pmi_RemoveAll})
        connect(item, &QAction::triggered, this, &TImageListController::RemoveAllClick);
    connect(panel->btn_Add, &QToolButton::clicked, this, &TImageListController::AddSelectedClick);
    connect(panel, &TImageListPanel::TipClicked, this, &TImageListController::AddSelectedClick);
    connect(panel, &TImageListPanel::SortItemClicked, this, &TImageListController::SortClick);
    // Front moves the image one row towards the end. Positive angles turn counter-clockwise, so
    // left is 90.
    connect(panel->btn_ImageFront, &QToolButton::clicked, this, [this] { MoveClick(true); });
    connect(panel->btn_ImageBack, &QToolButton::clicked, this, [this] { MoveClick(false); });
    connect(panel->btn_RotateLeft, &QToolButton::clicked, this,
            [this] { RotateSelectedClick(90); });
    connect(panel->btn_RotateRight, &QToolButton::clicked, this,
            [this] { RotateSelectedClick(-90); });
    connect(panel->bmi_RotateLeft, &QAction::triggered, this, [this] { RotateAllClick(90); });
    connect(panel->bmi_RotateRight, &QAction::triggered, this, [this] { RotateAllClick(-90); });
    connect(panel->bmi_Rotate180, &QAction::triggered, this, [this] { RotateAllClick(180); });
}

// Without a manager the message appears as an error box through the host, and the command stops.
bool TImageListController::RequireManager(const QString& message) {
    if (FManager)
        return true;
    FHost.ask(TMsgIcon::Error, message, TMsgButtons::Ok);
    return false;
}

int TImageListController::SelectedRow() const {
    return FView.selectedRow();
}

bool TImageListController::ThumbnailMode() const {
    return FPanel.ThumbnailMode();
}

void TImageListController::ShowOutputLine(const QString& line) {
    FPanel.lbl_outputInfo->setText(line);
}

void TImageListController::AddSelectedClick() {
    if (!RequireManager(NoEngineMessage))
        return;
    QFileDialog dialog(FPanel.window(), SelectImagesCaption, FOpenFolder);
    dialog.setObjectName(QStringLiteral("OpenImageEnDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(FFileTypes);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AddSelectedImages(dialog.selectedFiles());
}

void TImageListController::AddSelectedImages(const QStringList& files) {
    if (files.isEmpty())
        return;
    // The next add dialog opens in the folder of the first chosen file.
    FOpenFolder = QFileInfo(files.front()).absolutePath();
    AddImages({mdAddSelected, files, QString(), false});
}

void TImageListController::AddFolderClick() {
    if (!RequireManager(NoEngineMessage))
        return;
    // A cancelled choice gives no value, and nothing is added.
    if (const std::optional<TAddFolderChoice> choice = FInputs.ChooseFolder())
        AddImages({mdAddFolder, {}, choice->Folder, choice->Recursive});
}

void TImageListController::AddFromAddressClick() {
    if (!RequireManager(NoEngineMessage))
        return;
    TLoadFromURLDlg dialog(FPanel.window());
    dialog.setFolderChooser(FInputs.ChooseDownloadFolder);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList urls = dialog.GetUrls();
    const QString folder = dialog.GetDir();
    // Both manager calls finish through callbacks. Every branch ends in done: directly when
    // nothing was saved, otherwise after the saved files are added. This turns the window back on.
    RunListWork([this, urls, folder](const std::function<void()>& done) {
        FManager->DownloadImages(urls, folder, [this, done](const QStringList& saved) {
            if (saved.isEmpty())
                done();
            else
                FManager->AddImages({mdAddSelected, saved, QString(), false}, FList, done);
        });
    });
}

// Picture files go in together, then each folder without its sub-folders. Closing the window
// during an add ends the drop.
void TImageListController::AddDropped(const QStringList& paths) {
    // Files go in as a single add, then each folder as its own non-recursive add, in the drop's
    // order.
    const TDroppedPaths dropped = SplitDroppedPaths(paths);
    auto adds = std::make_shared<std::deque<TAddImageInfo>>();
    if (!dropped.Files.isEmpty())
        adds->push_back({mdAddSelected, dropped.Files, QString(), false});
    for (const QString& folder : dropped.Folders)
        adds->push_back({mdAddFolder, {}, folder, false});
    // No message is shown here: with no manager, or while busy, RunListWork ignores the drop.
    RunListWork([this, adds](const std::function<void()>& done) {
        AddInTurn(*FManager, FList, adds, done);
    });
}

void TImageListController::AddImages(const TAddImageInfo& info) {
    RunListWork([this, info](const std::function<void()>& done) {
        FManager->AddImages(info, FList, done);
    });
}

bool TImageListController::Busy() const {
    return FManager && FManager->Busy();
}

void TImageListController::RunListWork(
    const std::function<void(std::function<void()> done)>& work) {
    // A second add while one runs is dropped silently. BusyChanged(true) is paired with the false
    // in ListWorkDone. The tip is hidden so it does not show while rows arrive. The row count
    // beforehand marks where the new pictures begin.
    if (!FManager || FManager->Busy())
        return;
    Q_EMIT BusyChanged(true);
    FPanel.ShowEmptyListTip(false);
    const int before = FList.count();
    work([this, before] { ListWorkDone(before); });
}

void TImageListController::ListWorkDone(int before) {
    Q_EMIT BusyChanged(false);
    UpdateImageCount();
    // Pictures that arrive in a list without a selection show the first of them.
    if (FView.selectedRow() < 0 && FList.count() > before)
        FView.selectRow(before);
    const int selected = FView.selectedRow();
    if (selected >= 0)
        FView.scrollTo(FList.index(selected));
    // The cache check and missing-file sweep run now instead of waiting for the timer, since
    // ViewChanged skips them while busy.
    ViewChanged();
    SelectionChanged();
}

// In preview mode the list is empty when no row is shown.
QList<int> TImageListController::CommandRows() const {
    if (ThumbnailMode())
        return FView.selectedRows();
    const int row = FView.selectedRow();
    return row >= 0 ? QList<int>{row} : QList<int>{};
}

void TImageListController::RemoveSelectedClick() {
    if (!RequireManager(CantLoadEngineMessage))
        return;
    FManager->RemoveImages(mdRemoveSelected, FList, CommandRows());
    UpdateImageCount();
    SelectionChanged();
}

void TImageListController::RemoveAllClick() {
    if (!RequireManager(CantLoadEngineMessage))
        return;
    FManager->RemoveImages(mdRemoveAll, FList, {});
    UpdateImageCount();
    SelectionChanged();
}

// Forward takes the image towards the end, backward towards the start.
void TImageListController::MoveClick(bool forward) {
    // Moves past either end do nothing. Row 0 moved backward gives target -1 and returns.
    const int selected = FView.selectedRow();
    if (selected < 0 || !FManager)
        return;
    const int target = forward ? selected + 1 : selected - 1;
    if (target < 0 || target >= FList.count())
        return;
    // The selection is cleared before the move and set on the target after it, so the moved image
    // ends up selected.
    FView.clearSelection();
    FManager->MoveImage(selected, target, FList);
    FView.selectRow(target);
    FView.scrollTo(FList.index(target, 0));
    UpdateImageCount();
    SelectionChanged();
}

void TImageListController::SortClick(QAction* item) {
    if (!FManager)
        return;
    FPanel.TickSortItem(item);
    // Thumbnail mode keeps every selected image selected; preview mode the one shown.
    QStringList remembered;
    // Paths are remembered because the rows change during the sort. A path that is not found after
    // the sort (index -1) falls back to row 0.
    for (const int row : CommandRows())
        remembered << FList.path(row);
    FManager->SortImages(FPanel.SortKey(), FPanel.SortDirection(), FList);
    QItemSelection selection;
    for (const QString& path : remembered) {
        const QModelIndex index = FList.index(std::max(FList.indexOfPath(path), 0), 0);
        selection.select(index, index);
    }
    // ClearAndSelect replaces the old selection. The current index is set to the first remembered
    // path without changing the selection.
    FView.selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!remembered.isEmpty()) {
        const QModelIndex first =
            FList.index(std::max(FList.indexOfPath(remembered.front()), 0), 0);
        FView.selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
        FView.scrollTo(first);
    }
    UpdateImageCount();
}

void TImageListController::RotateSelectedClick(float angle) {
    if (FManager)
        RotateRows(CommandRows(), angle, ThumbnailMode());
}

void TImageListController::RotateAllClick(float angle) {
    if (!FManager)
        return;
    // All rows 0 to count−1, with thumbnails turned whatever the mode.
    QList<int> rows(FList.count());
    std::iota(rows.begin(), rows.end(), 0);
    RotateRows(rows, angle, true);
}

void TImageListController::RotateRows(const QList<int>& rows, float angle, bool turnThumbnails) {
    if (rows.isEmpty())
        return;
    // The rotation runs synchronously between the two busy signals.
    Q_EMIT BusyChanged(true);
    FManager->RotateImages(FList, rows, angle, turnThumbnails);
    Q_EMIT BusyChanged(false);
    // The model holds the new angle; the preview is built anew from it.
    if (!ThumbnailMode())
        Q_EMIT PreviewAreaChanged();
}

void TImageListController::ToggleMode() {
    // A true value here means thumbnails are being left for the preview. Entering the preview
    // restores the stored strip height, and StripMoved recomputes the cells from it.
    const bool preview = ThumbnailMode();
    FPanel.SetPreviewMode(preview);
    if (preview && FStripHeight) {
        FPanel.SetStripHeight(*FStripHeight);
        StripMoved();
    }
    Q_EMIT ModeChanged();
    const int row = SelectedRow();
    if (row >= 0)
        FView.scrollTo(FList.index(row));
    ViewChanged();
    SelectionChanged();
}

void TImageListController::AllowThumbnailMode(bool allow) {
    // Forbidding thumbnails while they are shown switches to the preview first.
    if (!allow && ThumbnailMode())
        ToggleMode();
    FPanel.btn_preview->setEnabled(allow);
}

void TImageListController::StripMoved() {
    // With an area of 600 pixels and a dragged strip of 400, the strip becomes 300. The cell
    // height is Round(300×70/105) = 200, and the width Round(200×70/80) = 175.
    const int whole = FPanel.gp_view->height();
    const int strip = std::clamp(FPanel.StripHeightNow(), Round(MinStripShare * whole),
                                 Round(MaxStripShare * whole));
    FPanel.SetStripHeight(strip);
    FStripHeight = strip;
    const int cellHeight = Round(strip * 70.0L / 105);
    FView.setCellSize(QSize(Round(cellHeight * 70.0L / 80), cellHeight));
    Q_EMIT PreviewAreaChanged();
}

void TImageListController::SelectionChanged() {
    UpdateListButtons();
    Q_EMIT FHub.SelectionChanged();
}

void TImageListController::ViewChanged() {
    // Skipped while an add or download runs; ListWorkDone calls it again once the work ends.
    if (!FManager || FManager->Busy())
        return;
    CentreCache();
    FManager->RemoveMissingImages(FList);
    UpdateImageCount();
}

// The cache follows the left end of the strip in preview mode, the selection in thumbnails.
void TImageListController::CentreCache() {
    // With thumbnails the centre is the first selected row, and with no selection nothing is sent.
    // In preview the row at mid-height of the left edge is used. If that point falls in the
    // spacing, the point just past it is tried. If neither hits a row, −1 is sent.
    int centre = -1;
    if (ThumbnailMode()) {
        centre = FView.selectedRows().value(0, -1);
        if (centre < 0)
            return;
    } else {
        const QRect strip = FView.viewport()->rect();
        QModelIndex left = FView.indexAt(QPoint(0, strip.height() / 2));
        if (!left.isValid())
            left = FView.indexAt(QPoint(FView.spacing() + 1, strip.height() / 2));
        centre = left.isValid() ? left.row() : -1;
    }
    Q_EMIT CentreChanged(centre);
}

void TImageListController::UpdateImageCount() {
    const int count = FList.count();
    const bool any = count >= 1;
    FPanel.pmi_SortBy->setEnabled(any);
    FPanel.btn_sort->setEnabled(any);
    FPanel.btn_Remove->setEnabled(any);
    for (QAction* item : FRemoveAllItems)
        item->setEnabled(any);
    // While an add runs the list only seems empty.
    FPanel.ShowEmptyListTip(count == 0 && !Busy());
    FPanel.lbl_imagecount->setText(any ? QString::number(count) + QStringLiteral(" images")
                                       : QStringLiteral("No images"));
    UpdateListButtons();
}

void TImageListController::UpdateListButtons() {
    const int count = FList.count();
    const int selected = FView.selectedRow();
    // Remove and the rotate buttons need a selected row in a non-empty list.
    const bool selection = count >= 1 && selected >= 0;
    for (QAction* item : FRemoveItems)
        item->setEnabled(selection);
    for (QToolButton* button :
         {FPanel.btn_RotateAll, FPanel.btn_RotateLeft, FPanel.btn_RotateRight})
        button->setEnabled(selection);
    // Moving needs a single image: always in preview, at most one selected with thumbnails. With 5
    // rows and row 4 selected, front is off; with row 0 selected, back is off.
    const bool single = !ThumbnailMode() || FView.selectedRows().size() < 2;
    FPanel.btn_ImageFront->setEnabled(selection && single && selected != count - 1);
    FPanel.btn_ImageBack->setEnabled(selection && single && selected != 0);
}
