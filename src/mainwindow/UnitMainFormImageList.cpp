#include "mainwindow/UnitMainForm.h"

#include "engine/UnitImageListManager.h"
#include "engine/UnitImageListModel.h"
#include "engine/ui/UnitImageListView.h"
#include "engine/ui/UnitQtHost.h"
#include "mainwindow/UnitSelectFolderDlg.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QVBoxLayout>

namespace {
const QString NoEngineMessage = QStringLiteral("ImageManager.dll is invalid.");
const QString SelectImagesCaption = QStringLiteral("Select images");
const QString SelectFolderCaption = QStringLiteral("Select A Folder");
} // namespace

// The list area: the view area gp_view with the thumbnail list. The list's toolbar goes above
// the view area, its tip panel over it.
QWidget* TMainForm::BuildImageListPanel() {
    FImageList = new TImageListModel(this);
    iem = new TImageListView;
    iem->setImageModel(FImageList);
    auto* gp_view = new QFrame;
    gp_view->setObjectName(QStringLiteral("gp_view"));
    auto* view = new QVBoxLayout(gp_view);
    view->setContentsMargins(0, 0, 0, 0);
    view->addWidget(iem);

    panel_imageList = new QGroupBox(QStringLiteral("Image List"));
    panel_imageList->setObjectName(QStringLiteral("panel_imageList"));
    auto* layout = new QVBoxLayout(panel_imageList);
    layout->addWidget(gp_view, 1);
    return panel_imageList;
}

void TMainForm::AddImageSelectedClick() {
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
    FOpenImageDir = QFileInfo(files.front()).absolutePath();
    AddImages({mdAddSelected, files, QString(), false});
}

void TMainForm::AddImageFolderClick() {
    if (!FImageListManager) {
        FHost->ask(TMsgIcon::Error, NoEngineMessage, TMsgButtons::Ok);
        return;
    }
    if (!SelectFolder(this, FSelFolderDir, FRecursive, FSkinName, sfoTraverse | sfoOk | sfoCancel,
                      SelectFolderCaption))
        return;
    AddImages({mdAddFolder, {}, FSelFolderDir, FRecursive});
}

void TMainForm::AddImages(const TAddImageInfo& info) {
    SetControlsEnabled(false);
    FAdding = true;
    FImageListManager->AddImages(info, *FImageList);
    FAdding = false;
    SetControlsEnabled(true);
    if (FCloseRequested) {
        close();
        return;
    }
    const int selected = iem->selectedRow();
    if (selected >= 0)
        iem->scrollTo(FImageList->index(selected));
}
