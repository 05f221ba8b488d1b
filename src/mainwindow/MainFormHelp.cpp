/*
 * Opens the help, home page and feedback addresses and the About dialog. Each first checks that
 * program data was loaded and shows an error otherwise.
 */
#include "mainwindow/MainForm.h"

#include "engine/ui/QtHost.h"
#include "mainwindow/AboutDlg.h"
#include "mainwindow/OpenAddress.h"

namespace {
const QString InvalidProgramData = QStringLiteral("Invalid program data.");
}

bool TMainForm::RequireProgramInfo() {
    if (FProgramInfo)
        return true;
    FHost->ask(TMsgIcon::Error, InvalidProgramData, TMsgButtons::Ok);
    return false;
}

void TMainForm::HelpClick() {
    // Help passes Ok as the button set; the home page and feedback links below pass Yes.
    if (RequireProgramInfo())
        OpenAddress(*FHost, FProgramInfo->AppHelpURL, TMsgButtons::Ok);
}

void TMainForm::HomePageClick() {
    if (RequireProgramInfo())
        OpenAddress(*FHost, FProgramInfo->AppPublisherURL, TMsgButtons::Yes);
}

void TMainForm::SubmitFeedbackClick() {
    if (RequireProgramInfo())
        OpenAddress(*FHost, FProgramInfo->FeedbackURL, TMsgButtons::Yes);
}

void TMainForm::AboutClick() {
    if (!RequireProgramInfo())
        return;
    TFormAboutDlg dialog(this);
    dialog.Initialize(FSkinName, *FProgramInfo);
    dialog.exec();
}
