/*
 * Runs a conversion from the window's settings. ConvertClick checks for an engine and a non-empty
 * list, builds a request from the pages and list rows, and lets PrepareConversion check it.
 * StartConversion then disables the window and starts a TConversionRun on the host's work. The
 * run's Finished signal leads to ConversionFinished, which collects the result, error and gathered
 * reports, re-enables the window and shows the outcome. AbandonConversion is the shutdown path; it
 * disconnects the run so ConversionFinished never runs for it.
 */
#include "mainwindow/MainForm.h"

#include "engine/ConvertTrigger.h"
#include "engine/EngineTexts.h"
#include "engine/ImageManager.h"
#include "engine/ui/CorrectionPage.h"
#include "engine/ui/FormatController.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/QtHost.h"
#include "geometry/ui/BorderPanel.h"
#include "geometry/ui/ResizePanel.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListController.h"
#include "mainwindow/ConversionRun.h"
#include "mainwindow/ConvertCompletedDlg.h"
#include "mainwindow/ConvertPanel.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/SettingsSummary.h"
#include "rename/ui/RenamePanel.h"
#include "settings/Config.h"

#include <QAction>
#include <QCoreApplication>
#include <QStackedWidget>

namespace {
const QString NoEngineMessage = QStringLiteral("ImageManager.dll is invalid.");
} // namespace

void TMainForm::ConvertClick() {
    if (!ImageManager) {
        FHost->ask(TMsgIcon::Error, NoEngineMessage, TMsgButtons::Ok);
        return;
    }
    // A second click while a run is active does nothing.
    if (FRun)
        return;
    if (FImageList->count() == 0)
        FListPage->AddSelectedClick();
    if (FImageList->count() == 0)
        return;
    TPreparedConversion prepared =
        PrepareConversion(GatherConvertRequest(), *FPicInfoManager, *FHost);
    if (prepared.Check == TConvertCheck::PatternRejected)
        ShowRenamePage();
    if (prepared.Check != TConvertCheck::Passed)
        return;
    StartConversion(std::move(prepared.Job));
}

// The rename panel puts the focus into its pattern box when its page is shown.
void TMainForm::ShowRenamePage() {
    CommonItemClick(TSettingsSummary::siRename);
    lst_Common->setCurrentRow(TSettingsSummary::siRename);
    gp_rename->FocusPattern();
}

TConvertRequest TMainForm::GatherConvertRequest() const {
    TConvertRequest request = GatherSettingsRequest();
    // SrcFiles and Images are filled row by row, so index i in both describes the same image.
    for (int row = 0; row < FImageList->count(); ++row) {
        request.SrcFiles << FImageList->path(row);
        request.Images.push_back(FImageList->entry(row).Info);
    }
    return request;
}

TConvertRequest TMainForm::GatherSettingsRequest() const {
    TConvertRequest request;
    request.DesFolder = gp_convert->Destination();
    request.SaveInSourceFolder = gp_convert->SaveInSourceFolder();
    FFormatPage->GatherRequest(request);
    // Without program data the name is empty rather than failing.
    request.ProgramName = FProgramInfo ? FProgramInfo->AppName : QString();
    GatherPageRecords(request);
    return request;
}

void TMainForm::GatherPageRecords(TConvertRequest& request) const {
    const TRenameInfo rename = GatherRenameInfo();
    request.PreNameIdx = rename.Index;
    request.Pattern = rename.Wild;
    request.Rotate = FImageList->rotations();
    // The engine replaces the wildcards for every picture on its own.
    request.Watermark = GatherWatermarkInfo(true);
    // PageResizeInfo gives no resize for PDF output.
    request.Resize = PageResizeInfo();
    request.Correct = GatherCorrectionInfo(gp_correction->Panel());
    request.Border = gp_border->GatherBorderInfo();
}

void TMainForm::StartConversion(TConvertInfo job) {
    // Copied before the job is moved into the run, because ConversionFinished and the completed
    // dialog read them after FRun is gone.
    FRunDestination = job.DesFolder;
    FRunInSourceFolder = job.SaveInSourceFolder;
    SetControlsEnabled(false);
    // Starts collecting the host's reports, so TakeReports in ConversionFinished returns only this
    // run's failures.
    FHost->GatherReports();
    FRun = std::make_unique<TConversionRun>(FHost->Work(), *ImageManager, std::move(job));
    // Connected before Start, so the signal cannot fire unconnected.
    connect(FRun.get(), &TConversionRun::Finished, this, &TMainForm::ConversionFinished);
    FRun->Start();
}

void TMainForm::ConversionFinished() {
    // Waits for the run to end before its result and error are read.
    FRun->Wait();
    const TConvertReturnInfo result = FRun->Result();
    const QString error = FRun->Error();
    // Reset before re-enabling, so Converting() is already false when the controls come back.
    FRun.reset();
    SetControlsEnabled(true);
    const QStringList failures = FHost->TakeReports();
    if (!failures.isEmpty())
        ShowMessageList(this, TMsgIcon::Error, failures);
    // The completed dialog needs at least one file processed and the "always show" setting on.
    if (result.Total > 0 && FAlwaysShow)
        ShowCompletedDialog(result);
    // On an error the destination is not added to the recent folders.
    if (!error.isEmpty()) {
        FHost->ask(TMsgIcon::Error, error, TMsgButtons::Ok);
        return;
    }
    AddRecentDestination(FRunDestination);
}

void TMainForm::ShowCompletedDialog(const TConvertReturnInfo& result) {
    TconvertCompletedDlg dialog(this);
    dialog.Initialize(
        FSkinName,
        EngineText::Completed(result.Converted, result.Total, ImageManager->DocumentWritten()),
        FRunInSourceFolder);
    const bool open = dialog.exec() == QDialog::Accepted;
    // The dialog's checkbox writes back both to the setting and to the menu item's check mark.
    FAlwaysShow = dialog.AlwaysShow();
    FMenu->mni_Alwaysshowdialogwhenconvertioniscompleted->setChecked(FAlwaysShow);
    // The folder opens only when the dialog was accepted and at least one file was converted.
    if (open && result.Converted > 0)
        OpenDesFolderClick();
}

void TMainForm::AddRecentDestination(const QString& folder) {
    // An empty destination leaves the current folder and the recent list unchanged.
    if (folder.isEmpty())
        return;
    FDesFolderDir = folder;
    QStringList recent = gp_convert->RecentFolders();
    AddRecentFolder(recent, folder);
    gp_convert->SetRecentFolders(recent);
}

void TMainForm::AbandonConversion() {
    if (!FRun)
        return;
    // Disconnected first, so a Finished signal still in the queue cannot call ConversionFinished
    // after FRun is reset.
    FRun->disconnect(this);
    FHost->Abandon();
    FRun->Wait();
    FRun.reset();
    // The run's last calls on the host (closing its progress window) are still queued: they
    // run now, so no window of the run outlives it.
    QCoreApplication::sendPostedEvents(FHost.get(), QEvent::MetaCall);
}
