/*
 * Builds the image list panel, connects its buttons, menus and drop area, and runs the adds and
 * downloads that fill the list. Each add or download goes through RunListWork, which disables the
 * window and captures the row count before the work starts. The work then hands its done callback
 * to the list manager, and ListWorkDone enables the window again and picks a selection. Scroll and
 * layout changes are held back by a single-shot timer; iemViewChange then re-centres the preview
 * cache and drops missing files. Selection changes update the buttons and, outside thumbnail mode,
 * rebuild the preview.
 */
#include "mainwindow/UnitMainForm.h"

#include "engine/ui/UnitQtHost.h"
#include "imagelist/UnitDroppedPaths.h"
#include "imagelist/UnitImageListManager.h"
#include "imagelist/UnitImageListModel.h"
#include "imagelist/ui/UnitImageListView.h"
#include "imagelist/ui/UnitLoadFromURL.h"
#include "mainwindow/UnitImageListPanel.h"
#include "mainwindow/UnitMainMenu.h"
#include "mainwindow/UnitSelectFolderDlg.h"
#include "preview/UnitPreviewmanager.h"
#include "preview/ui/UnitPreviewView.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

#include <deque>
#include <functional>
#include <memory>

namespace {
const QString NoEngineMessage = QStringLiteral("ImageManager.dll is invalid.");
const QString SelectImagesCaption = QStringLiteral("Select images");
const QString SelectFolderCaption = QStringLiteral("Select A Folder");
// Scrolling and resizing come in bursts; the list is checked once a burst is over.
constexpr int ViewChangeDelayMs = 150;

// One add after another, then done.
void AddInTurn(TKoImageListManager& manager, TImageListModel& list,
               const std::shared_ptr<std::deque<TAddImageInfo>>& adds,
               const std::function<void()>& done) {
    // An empty queue ends the chain at once, so a drop with nothing usable still re-enables the
    // window.
    if (adds->empty()) {
        done();
        return;
    }
    // The front is copied before it is popped, because popping destroys the element it refers to.
    const TAddImageInfo info = adds->front();
    adds->pop_front();
    // The next step starts only when the manager reports this add finished, so adds never overlap.
    // The shared pointer keeps the queue alive across the callbacks, while the manager and list
    // are taken by reference and must outlive the chain.
    manager.AddImages(info, list,
                      [&manager, &list, adds, done] { AddInTurn(manager, list, adds, done); });
}
} // namespace

QWidget* TMainForm::BuildImageListPanel() {
    FImageList = new TImageListModel(this);
    panel_imageList = new TImageListPanel(FImageList);
    iem = panel_imageList->iem;
    // Each viewChanged signal restarts this single-shot timer, so iemViewChange runs once, 150 ms
    // after the last change of a burst.
    FViewChangeTimer = new QTimer(this);
    FViewChangeTimer->setSingleShot(true);
    FViewChangeTimer->setInterval(ViewChangeDelayMs);
    ievt = panel_imageList->ievt;
    ConnectImageList();
    ConnectPreview();
    UpdateImageCount();
    return panel_imageList;
}

void TMainForm::ConnectImageList() {
    TImageListPanel* panel = panel_imageList;
    for (QAction* item : {FMenu->mni_AddFromURL, panel->bmi_AddFromURL, panel->pmi_AddFromURL})
        connect(item, &QAction::triggered, this, &TMainForm::LoadfromURLClick);
    for (QAction* item : {panel->bmi_Add, panel->pmi_Add})
        connect(item, &QAction::triggered, this, &TMainForm::AddImageSelectedClick);
    for (QAction* item : {panel->bmi_AddFolder, panel->pmi_AddFolder})
        connect(item, &QAction::triggered, this, &TMainForm::AddImageFolderClick);
    for (QAction* item : {FMenu->mni_Remove, panel->bmi_Remove, panel->pmi_Remove})
        connect(item, &QAction::triggered, this, &TMainForm::RemoveImageSelectedClick);
    for (QAction* item : {FMenu->mni_RemoveAll, panel->bmi_RemoveAll, panel->pmi_RemoveAll})
        connect(item, &QAction::triggered, this, &TMainForm::RemoveImageAllClick);
    connect(panel->btn_Add, &QToolButton::clicked, this, &TMainForm::AddImageSelectedClick);
    connect(panel, &TImageListPanel::TipClicked, this, &TMainForm::AddImageSelectedClick);
    connect(panel, &TImageListPanel::SortItemClicked, this, &TMainForm::SortImagesClick);
    for (QToolButton* button : {panel->btn_ImageFront, panel->btn_ImageBack})
        connect(button, &QToolButton::clicked, this, [this, button] { MoveImageClick(button); });
    connect(panel->btn_RotateLeft, &QToolButton::clicked, this,
            [this] { RotateSelectedImageClick(90); });
    connect(panel->btn_RotateRight, &QToolButton::clicked, this,
            [this] { RotateSelectedImageClick(-90); });
    connect(panel->bmi_RotateLeft, &QAction::triggered, this, [this] { RotateAllImageClick(90); });
    connect(panel->bmi_RotateRight, &QAction::triggered, this,
            [this] { RotateAllImageClick(-90); });
    connect(panel->bmi_Rotate180, &QAction::triggered, this, [this] { RotateAllImageClick(180); });

    connect(iem, &TImageListView::deleteRequested, this, &TMainForm::RemoveImageSelectedClick);
    connect(panel, &TImageListPanel::PathsDropped, this, &TMainForm::ViewWndProc);
    // Both the selection and the current item are followed, because either can change without the
    // other.
    connect(iem->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &TMainForm::SelectImageChange);
    connect(iem->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TMainForm::SelectImageChange);
    // Dragging images to another place moves the selection with them.
    connect(FImageList, &QAbstractItemModel::layoutChanged, this, &TMainForm::UpdateListButtons);
    for (const auto changed : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(FImageList, changed, this, &TMainForm::UpdateImageCount);
    connect(FImageList, &QAbstractItemModel::modelReset, this, &TMainForm::UpdateImageCount);
    // QTimer::start is overloaded, so qOverload picks the version without an interval. That
    // version keeps the 150 ms set above.
    connect(iem, &TImageListView::viewChanged, FViewChangeTimer, qOverload<>(&QTimer::start));
    connect(FViewChangeTimer, &QTimer::timeout, this, &TMainForm::iemViewChange);
}

void TMainForm::AddImageSelectedClick() {
    // Without the list manager nothing can be added, so the user gets the error instead of the
    // dialog.
    if (!FImageListManager) {
        FHost->ask(TMsgIcon::Error, NoEngineMessage, TMsgButtons::Ok);
        return;
    }
    QFileDialog dialog(this, SelectImagesCaption, FOpenImageDir);
    dialog.setObjectName(QStringLiteral("OpenImageEnDialog1"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilters(FImageFilter);
    if (dialog.exec() != QDialog::Accepted)
        return;
    AddSelectedImages(dialog.selectedFiles());
}

void TMainForm::AddSelectedImages(const QStringList& files) {
    if (files.isEmpty())
        return;
    // The first file's folder becomes the start folder of the next add dialog.
    FOpenImageDir = QFileInfo(files.front()).absolutePath();
    // A list of files with no folder and no recursion.
    AddImages({mdAddSelected, files, QString(), false});
}

void TMainForm::AddImageFolderClick() {
    if (!FImageListManager) {
        FHost->ask(TMsgIcon::Error, NoEngineMessage, TMsgButtons::Ok);
        return;
    }
    // FSelFolderDir and FRecursive supply the dialog's starting values and receive the user's
    // choice, which the add below reads.
    if (!SelectFolder(this, FSelFolderDir, FRecursive, FSkinName, sfoTraverse | sfoOk | sfoCancel,
                      SelectFolderCaption))
        return;
    AddImages({mdAddFolder, {}, FSelFolderDir, FRecursive});
}

void TMainForm::LoadfromURLClick() {
    if (!FImageListManager) {
        FHost->ask(TMsgIcon::Error, NoEngineMessage, TMsgButtons::Ok);
        return;
    }
    TLoadFromURLDlg dialog(this);
    // Local copies are passed, so choosing the download folder leaves the remembered add folder
    // and recursive flag unchanged.
    dialog.setFolderChooser([this](QWidget* parent, const QString& title, const QString& start) {
        QString dir = start;
        bool recursive = FRecursive;
        if (!SelectFolder(parent, dir, recursive, FSkinName, sfoNewFolder | sfoOk | sfoCancel,
                          title))
            return QString();
        return dir;
    });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QStringList urls = dialog.GetUrls();
    const QString folder = dialog.GetDir();
    // The download runs first, and only the files it saved are added. When nothing was saved, done
    // is called directly so the window is still enabled again.
    RunListWork([this, urls, folder](const std::function<void()>& done) {
        FImageListManager->DownloadImages(urls, folder, [this, done](const QStringList& saved) {
            if (saved.isEmpty())
                done();
            else
                FImageListManager->AddImages({mdAddSelected, saved, QString(), false}, *FImageList,
                                             done);
        });
    });
}

// Picture files go in together, then each folder without its sub-folders. Closing the window
// during an add ends the drop.
void TMainForm::ViewWndProc(const QStringList& paths) {
    const TDroppedPaths dropped = SplitDroppedPaths(paths);
    auto adds = std::make_shared<std::deque<TAddImageInfo>>();
    // All dropped picture files go into one add. Each folder becomes its own non-recursive add,
    // run in order by AddInTurn.
    if (!dropped.Files.isEmpty())
        adds->push_back({mdAddSelected, dropped.Files, QString(), false});
    for (const QString& folder : dropped.Folders)
        adds->push_back({mdAddFolder, {}, folder, false});
    RunListWork([this, adds](const std::function<void()>& done) {
        AddInTurn(*FImageListManager, *FImageList, adds, done);
    });
}

void TMainForm::AddImages(const TAddImageInfo& info) {
    RunListWork([this, info](const std::function<void()>& done) {
        FImageListManager->AddImages(info, *FImageList, done);
    });
}

void TMainForm::RunListWork(const std::function<void(std::function<void()> done)>& work) {
    // While an add or download is busy, a new request is dropped without notice rather than
    // queued.
    if (!FImageListManager || FImageListManager->Busy())
        return;
    SetControlsEnabled(false);
    ShowEmptyListTip(false);
    // The count before the work lets ListWorkDone find the first new row.
    const int before = FImageList->count();
    work([this, before] { ListWorkDone(before); });
}

void TMainForm::ListWorkDone(int before) {
    SetControlsEnabled(true);
    UpdateImageCount();
    // Pictures that arrive in a list without a selection show the first of them.
    if (iem->selectedRow() < 0 && FImageList->count() > before)
        iem->selectRow(before);
    const int selected = iem->selectedRow();
    if (selected >= 0)
        iem->scrollTo(FImageList->index(selected));
    // iemViewChange is skipped while the manager is busy, so it is run here once the work is over.
    iemViewChange();
    SelectImageChange();
}

void TMainForm::ShowEmptyListTip(bool show) {
    panel_imageList->ShowEmptyListTip(show);
}

void TMainForm::UpdateImageCount() {
    const int count = FImageList->count();
    const bool any = count >= 1;
    panel_imageList->pmi_SortBy->setEnabled(any);
    panel_imageList->btn_sort->setEnabled(any);
    panel_imageList->btn_Remove->setEnabled(any);
    for (QAction* item :
         {FMenu->mni_RemoveAll, panel_imageList->bmi_RemoveAll, panel_imageList->pmi_RemoveAll})
        item->setEnabled(any);
    // While an add runs the list only seems empty.
    ShowEmptyListTip(count == 0 && !(FImageListManager && FImageListManager->Busy()));
    panel_imageList->lbl_imagecount->setText(
        any ? QString::number(count) + QStringLiteral(" images") : QStringLiteral("No images"));
    UpdateListButtons();
}

void TMainForm::UpdateListButtons() {
    const int count = FImageList->count();
    const int selected = iem->selectedRow();
    // A selected row alone is not enough; the list must also be non-empty.
    const bool selection = count >= 1 && selected >= 0;
    for (QAction* item :
         {FMenu->mni_Remove, panel_imageList->bmi_Remove, panel_imageList->pmi_Remove})
        item->setEnabled(selection);
    for (QToolButton* button : {panel_imageList->btn_RotateAll, panel_imageList->btn_RotateLeft,
                                panel_imageList->btn_RotateRight})
        button->setEnabled(selection);
    // Forward takes the image towards the end, backward towards the start.
    const bool single = !panel_imageList->ThumbnailMode() || iem->selectedRows().size() < 2;
    // Example: with 5 pictures and row 4 selected, the forward button is disabled, because row 4
    // is already last.
    panel_imageList->btn_ImageFront->setEnabled(selection && single && selected != count - 1);
    panel_imageList->btn_ImageBack->setEnabled(selection && single && selected != 0);
}

void TMainForm::SelectImageChange() {
    UpdateListButtons();
    // Thumbnail mode shows no preview, so there is nothing to rebuild.
    if (panel_imageList->ThumbnailMode())
        return;
    ievt->Clear();
    // The previous picture is dropped so that nothing draws the old image while the new preview is
    // pending.
    FOriginBmp = {};
    // At once, before the strip asks for the thumbnails it scrolls to.
    HoldThumbnailsForSelected();
    PreviewChange();
    UpdateOutputInfo();
}

void TMainForm::iemViewChange() {
    // While an add runs the list is still changing, so this check waits for ListWorkDone to call
    // it.
    if (!FImageListManager || FImageListManager->Busy())
        return;
    CenterPreviewCache();
    RemoveMissingImages();
    UpdateImageCount();
}

// The cache follows the left end of the strip in preview mode, the selection in thumbnails.
void TMainForm::CenterPreviewCache() {
    int centre = -1;
    if (panel_imageList->ThumbnailMode()) {
        // The first selected row, or -1 when none; with no selection the cache keeps its current
        // centre.
        centre = iem->selectedRows().value(0, -1);
        if (centre < 0)
            return;
    } else {
        const QRect strip = iem->viewport()->rect();
        // The probe sits at the left edge, half-way down the strip. If it lands in the gap between
        // items, it is retried just past the spacing.
        QModelIndex left = iem->indexAt(QPoint(0, strip.height() / 2));
        if (!left.isValid())
            left = iem->indexAt(QPoint(iem->spacing() + 1, strip.height() / 2));
        centre = left.isValid() ? left.row() : -1;
    }
    // A centre of -1 is passed on when no item sits under either probe.
    FPreviewManager->PreviewCenterChange(centre, FImageList->paths());
}

void TMainForm::RemoveMissingImages() {
    FImageListManager->RemoveMissingImages(*FImageList);
}
