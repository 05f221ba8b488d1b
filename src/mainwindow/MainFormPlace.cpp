#include "mainwindow/MainForm.h"

#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListController.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/SettingsSummary.h"
#include "settings/Config.h"
#include "settings/LastImageList.h"

#include <QAction>
#include <QFileInfo>
#include <QStackedWidget>

namespace {
bool IsPageRow(int row) {
    return row >= TSettingsSummary::siFormats && row <= TSettingsSummary::siBorder;
}
} // namespace

void TMainForm::RestoreWindowPlace(const TConfig& config) {
    FMenu->mni_ReopenImageList->setChecked(config.ReopenImageList);
    // A frame from another screen set-up is brought back onto a screen, or ignored.
    if (!config.WindowGeometry.isEmpty())
        restoreGeometry(config.WindowGeometry);
    if (config.WindowPage && IsPageRow(*config.WindowPage))
        FStartPage = config.WindowPage;
    if (config.StripHeight && *config.StripHeight > 0)
        FListPage->SetStripHeight(config.StripHeight);
}

void TMainForm::KeepWindowPlace(TConfig& config) const {
    config.ReopenImageList = FMenu->mni_ReopenImageList->isChecked();
    config.WindowGeometry = saveGeometry();
    config.WindowPage = pgcl_Common->currentIndex() + 1;
    config.StripHeight = FListPage->StripHeight();
}

// Pictures gone since the last run are left out without a word; the rest go through the add's
// own checks.
void TMainForm::ReopenImageList() {
    if (!FMenu->mni_ReopenImageList->isChecked())
        return;
    QStringList present;
    for (const QString& path : LoadLastImageList(FAppFolders.Data)) {
        if (QFileInfo(path).isFile())
            present << path;
    }
    if (!present.isEmpty())
        FListPage->AddSelectedImages(present);
}

void TMainForm::KeepImageList() const {
    if (FMenu->mni_ReopenImageList->isChecked())
        // The window closes all the same; the next start offers the list kept before.
        static_cast<void>(SaveLastImageList(FAppFolders.Data, FImageList->paths()));
    else
        ForgetLastImageList(FAppFolders.Data);
}

void TMainForm::ShowStartPage() {
    if (!FStartPage)
        return;
    lst_Common->setCurrentRow(*FStartPage);
    CommonItemClick(*FStartPage);
}
