/*
 * Connects the format controller, the menu's format items and the format panel to the window. When
 * a format is applied, the menu, the resize and rename pages, the preview and the output line
 * follow it.
 */
#include "mainwindow/UnitMainForm.h"

#include "core/UnitFormatInfo.h"
#include "engine/ui/UnitFormatController.h"
#include "engine/ui/UnitFormatPanel.h"
#include "geometry/ui/UnitResizePanel.h"
#include "mainwindow/UnitConvertPanel.h"
#include "mainwindow/UnitMainMenu.h"
#include "rename/ui/UnitRenamePanel.h"
#include "settings/ui/UnitProfileController.h"

#include <QAction>
#include <QActionGroup>

void TMainForm::ConnectFormat() {
    connect(FFormatPage, &TFormatController::FormatApplied, this, &TMainForm::FollowFormat);
    connect(FFormatPage, &TFormatController::Changed, FProfiles, &TProfileController::SetupChanged);
    // Any format item's group is the group shared by all format items, so one connection covers
    // every item; the triggered item is turned back into its format.
    connect(FMenu->FormatItem(ifJpg)->actionGroup(), &QActionGroup::triggered, this,
            [this](QAction* item) { FFormatPage->ChooseFormat(TMainMenu::FormatOfItem(item)); });
    connect(gp_format, &TFormatPanel::RenameEnabledRequested, this, &TMainForm::SetRenameEnabled);
    connect(gp_format, &TFormatPanel::DocumentNameChanged, this, [this] {
        UpdateSummary();
        UpdateOutputInfo();
    });
}

void TMainForm::FollowFormat(TImageFormat format) {
    FMenu->FormatItem(format)->setChecked(true);
    gp_resize->SetPdfOutput(format == ifPdf);
    gp_rename->SetExtension(GetFormatExt(format));
    // Rename settings apply only when each picture gets its own file, so they are turned off while
    // all pictures go into one document.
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
