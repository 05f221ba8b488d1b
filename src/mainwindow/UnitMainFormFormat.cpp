#include "mainwindow/UnitMainForm.h"

#include "core/UnitFormatInfo.h"
#include "engine/UnitConvertTrigger.h"
#include "geometry/ui/UnitResizePanel.h"
#include "mainwindow/UnitConvertPanel.h"
#include "mainwindow/UnitFormatPanel.h"
#include "mainwindow/UnitMainMenu.h"
#include "rename/ui/UnitRenamePanel.h"

#include <QAction>
#include <QCheckBox>

void TMainForm::FormatButtonClick(TImageFormat format) {
    FFormat = format;
    ApplyFormat();
    ProfileChange();
}

void TMainForm::FormatItemClick(QAction* item) {
    const TImageFormat format = TMainMenu::FormatOfItem(item);
    if (format >= SelectableFormatCount)
        return;
    FFormat = format;
    ApplyFormat();
    ProfileChange();
}

void TMainForm::ApplyFormat() {
    gp_format->ShowFormat(FFormat);
    FMenu->FormatItem(FFormat)->setChecked(true);
    // PDF pages take the picture at its own size.
    const bool pdf = FFormat == ifPdf;
    gp_resize->cb_originalSize->setEnabled(!pdf);
    gp_resize->EnableResizeControls(!pdf && !gp_resize->OriginalSize());
    gp_rename->SetExtension(GetFormatExt(FFormat));
    SetRenameEnabled(!InOneDocument(FFormat, gp_format->Values()));
    PreviewChange();
}

void TMainForm::SetRenameEnabled(bool enabled) {
    gp_rename->setEnabled(enabled);
    UpdatePageNotes();
    UpdateSummary();
    UpdateOutputInfo();
}

QString TMainForm::DocumentFileName() const {
    const qsizetype folderLength =
        gp_convert->SaveInSourceFolder() ? 0 : gp_convert->Destination().trimmed().size();
    return DocumentBaseName(gp_format->DocumentName(FFormat), FFormat, folderLength) +
           QLatin1Char('.') + GetFormatExt(FFormat);
}
