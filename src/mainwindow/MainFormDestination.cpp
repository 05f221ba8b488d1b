/*
 * Handles the destination folder, the skin choice, exit and the two menu toggles that the window
 * keeps as settings.
 */
#include "mainwindow/MainForm.h"

#include "core/Utility.h"
#include "core/ui/Skin.h"
#include "engine/ui/QtHost.h"
#include "mainwindow/ConvertPanel.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/OpenAddress.h"
#include "mainwindow/SelectFolderDlg.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>

namespace {
const QString SelectFolderCaption = QStringLiteral("Select A Folder");
}

void TMainForm::SelectFolderClick() {
    QString dir = gp_convert->Destination();
    // Browsing starts in the current destination if it is a folder, otherwise in the last folder
    // chosen for adding.
    if (!QFileInfo(dir).isDir())
        dir = FSelFolderDir;
    if (SelectFolder(this, dir, FRecursive, FSkinName, sfoNewFolder | sfoOk | sfoCancel,
                     SelectFolderCaption))
        gp_convert->SetDestination(dir);
}

void TMainForm::OpenDesFolderClick() {
    const QString dir = gp_convert->Destination();
    if (QFileInfo(dir).isDir())
        OpenFolder(*FHost, dir);
    else
        FHost->ask(TMsgIcon::Error, QStringLiteral("The destination folder does't exist."),
                   TMsgButtons::Ok);
}

void TMainForm::SkinChooseClick() {
    const QString file = QFileDialog::getOpenFileName(this, QStringLiteral("Open file"),
                                                      FProgramFolder + QStringLiteral("skin"),
                                                      QStringLiteral("skin file (*.skn *.ini)"));
    if (!file.isEmpty())
        ChooseSkin(file);
}

void TMainForm::ChooseSkin(const QString& fileName) {
    FSkinName = fileName;
    FHost->SetSkinName(FSkinName);
    LoadSkin(FSkinName);
}

void TMainForm::ProgramExitClick() {
    // Routed through closeEvent, so exiting during a run asks the same stop question.
    close();
}

void TMainForm::mni_AlwaysshowdialogwhenconvertioniscompletedClick() {
    FAlwaysShow = FMenu->mni_Alwaysshowdialogwhenconvertioniscompleted->isChecked();
}

void TMainForm::mni_AlwaysShowTemplateDialogClick() {
    // The menu shows the positive "always show", while the setting is stored inverted.
    FDontShowTempDlg = !FMenu->mni_AlwaysShowTemplateDialog->isChecked();
}
