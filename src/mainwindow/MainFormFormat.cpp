/*
 * Keeps the menu's format items, the resize page and the rename page in step with the output
 * format that the format controller applies.
 */
#include "mainwindow/MainForm.h"

#include "core/FormatInfo.h"
#include "engine/ui/FormatController.h"
#include "engine/ui/FormatPanel.h"
#include "geometry/ui/ResizePanel.h"
#include "mainwindow/ConvertPanel.h"
#include "mainwindow/MainMenu.h"
#include "rename/ui/RenamePanel.h"
#include "settings/ui/ProfileController.h"

#include <QAction>
#include <QActionGroup>

void TMainForm::ConnectFormat() {
    connect(FFormatPage, &TFormatController::FormatApplied, this, &TMainForm::FollowFormat);
    connect(FFormatPage, &TFormatController::Changed, FProfiles, &TProfileController::SetupChanged);
    // All format items share one action group, so a single connection covers every format item.
    connect(FMenu->FormatItem(ifJpg)->actionGroup(), &QActionGroup::triggered, this,
            [this](QAction* item) { FFormatPage->ChooseFormat(TMainMenu::FormatOfItem(item)); });
    connect(gp_format, &TFormatPanel::RenameEnabledRequested, this, &TMainForm::SetRenameEnabled);
    connect(gp_format, &TFormatPanel::DocumentNameChanged, this, [this] {
        UpdateSummary();
        UpdateOutputInfo();
    });
}

void TMainForm::FollowFormat(TImageFormat format) {
    // FormatApplied also fires for formats chosen on the panel, so the menu's check mark follows
    // both sources.
    FMenu->FormatItem(format)->setChecked(true);
    gp_resize->SetPdfOutput(format == ifPdf);
    gp_rename->SetExtension(GetFormatExt(format));
    // Renaming is turned off when all pictures go into one document.
    SetRenameEnabled(!FFormatPage->OneDocument());
    PreviewChange();
}

void TMainForm::SetRenameEnabled(bool enabled) {
    gp_rename->setEnabled(enabled);
    UpdatePageNotes();
    UpdateSummary();
    UpdateOutputInfo();
}

TImageFormat TMainForm::Format() const {
    return FFormatPage->Format();
}
