#include "mainwindow/UnitMainForm.h"

#include "core/UnitFormatInfo.h"
#include "mainwindow/UnitFormatPanel.h"
#include "mainwindow/UnitMainMenu.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>

void TMainForm::FormatButtonClick(TImageFormat format) {
    FFormat = format;
    ApplyFormat();
}

void TMainForm::FormatItemClick(QAction* item) {
    const TImageFormat format = TMainMenu::FormatOfItem(item);
    if (format >= SelectableFormatCount)
        return;
    FFormat = format;
    ApplyFormat();
}

void TMainForm::ApplyFormat() {
    gp_format->ShowFormat(FFormat);
    FMenu->FormatItem(FFormat)->setChecked(true);
    // PDF pages take the picture at its own size.
    const bool pdf = FFormat == ifPdf;
    cb_originalSize->setEnabled(!pdf);
    EnableResizeControls(!pdf && !cb_originalSize->isChecked());
    SetRenameEnabled(!InOneDocument(FFormat, gp_format->Values()));
}

void TMainForm::SetRenameEnabled(bool enabled) {
    gp_rename->setEnabled(enabled);
}
