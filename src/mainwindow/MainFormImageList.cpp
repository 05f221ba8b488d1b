/*
 * Creates the image list model, its panel and preview view, and the list and preview controllers,
 * then wires the menu's add and remove items to the list. The folder choosers given to the list
 * controller use the window's skin and remembered folder. While the list reports itself busy, the
 * whole window is disabled.
 */
#include "mainwindow/MainForm.h"

#include "core/ui/WindowHub.h"
#include "engine/ui/QtHost.h"
#include "imagelist/ImageListManager.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListController.h"
#include "imagelist/ui/ImageListPanel.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/SelectFolderDlg.h"
#include "preview/ui/PreviewController.h"
#include "preview/ui/PreviewView.h"

#include <QAction>

namespace {
const QString SelectFolderCaption = QStringLiteral("Select A Folder");
} // namespace

QWidget* TMainForm::BuildImageListPanel() {
    // The model is created first because the panel, the list controller and the preview controller
    // all take it.
    FImageList = new TImageListModel(this);
    auto* view = new TPreviewView;
    panel_imageList = new TImageListPanel(FImageList, view);
    FListPage =
        new TImageListController(*FImageList, *panel_imageList, *FHost, *FHub, ListInputs(), this);
    // The list manager may be null here, since get() is passed rather than a reference.
    // FPicInfoManager below is dereferenced, so it must already exist.
    FListPage->SetManager(FImageListManager.get());
    FListPage->SetFileTypes(FImageFilter);
    FPreview =
        new TPreviewController(*view, *FImageList, *FPicInfoManager, *FHub, PreviewInputs(), this);
    ConnectImageList();
    ConnectPreview(*view);
    return panel_imageList;
}

TImageListInputs TMainForm::ListInputs() {
    TImageListInputs inputs;
    inputs.ChooseFolder = [this]() -> std::optional<TAddFolderChoice> {
        // Writes the chosen folder and recursive flag back into FSelFolderDir and FRecursive, so
        // the next add starts from them. A cancel returns nullopt.
        if (!SelectFolder(this, FSelFolderDir, FRecursive, FSkinName,
                          sfoTraverse | sfoOk | sfoCancel, SelectFolderCaption))
            return std::nullopt;
        return TAddFolderChoice{FSelFolderDir, FRecursive};
    };
    inputs.ChooseDownloadFolder = [this](QWidget* parent, const QString& title,
                                         const QString& start) {
        // Local copies keep a download folder choice from changing the add folder or the recursive
        // setting. A cancel returns an empty string.
        QString dir = start;
        bool recursive = FRecursive;
        if (!SelectFolder(parent, dir, recursive, FSkinName, sfoNewFolder | sfoOk | sfoCancel,
                          title))
            return QString();
        return dir;
    };
    return inputs;
}

void TMainForm::ConnectImageList() {
    TImageListController* list = FListPage;
    // The remove items are handed over so the controller can manage them.
    list->AddRemoveItems(FMenu->mni_Remove, FMenu->mni_RemoveAll);
    connect(FMenu->mni_Add, &QAction::triggered, list, &TImageListController::AddSelectedClick);
    connect(FMenu->mni_AddFolder, &QAction::triggered, list, &TImageListController::AddFolderClick);
    connect(FMenu->mni_AddFromURL, &QAction::triggered, list,
            &TImageListController::AddFromAddressClick);
    connect(FMenu->mni_Remove, &QAction::triggered, list,
            &TImageListController::RemoveSelectedClick);
    connect(FMenu->mni_RemoveAll, &QAction::triggered, list, &TImageListController::RemoveAllClick);
    connect(list, &TImageListController::BusyChanged, this, &TMainForm::ListBusyChanged);
}

void TMainForm::ListBusyChanged(bool busy) {
    // Disables the whole window while an add is running and enables it again when the add ends.
    SetControlsEnabled(!busy);
}

void TMainForm::AddSelectedImages(const QStringList& files) {
    FListPage->AddSelectedImages(files);
}

void TMainForm::ViewWndProc(const QStringList& paths) {
    // The dropped paths are passed on in the drop's order.
    FListPage->AddDropped(paths);
}
