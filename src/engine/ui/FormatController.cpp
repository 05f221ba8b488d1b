/*
 * Holds the chosen output format and keeps its panel in step. The panel's button choice comes in
 * through ChooseFormat, which shows the format and reports FormatApplied and then Changed. Option
 * edits on the panel pass straight on as Changed.
 */
#include "engine/ui/FormatController.h"

#include "core/FormatInfo.h"
#include "engine/ConvertTrigger.h"
#include "engine/ui/FormatPanel.h"

#include <QAbstractButton>

TFormatController::TFormatController(TFormatPanel& panel, QObject* parent)
    : QObject(parent), FPanel(panel) {
    connect(&FPanel, &TFormatPanel::FormatChosen, this, &TFormatController::ChooseFormat);
    connect(&FPanel, &TFormatPanel::OptionChanged, this, &TFormatController::Changed);
}

void TFormatController::ChooseFormat(TImageFormat format) {
    if (format >= SelectableFormatCount)
        return;
    FFormat = format;
    // ShowFormat checks the button with the group's signals blocked, so applying the format does
    // not re-enter ChooseFormat.
    ApplyFormat();
    Q_EMIT Changed();
}

void TFormatController::ApplyFormat() {
    FPanel.ShowFormat(FFormat);
    Q_EMIT FormatApplied(FFormat);
}

bool TFormatController::OneDocument() const {
    return InOneDocument(FFormat, FPanel.Values());
}

QString TFormatController::Caption() const {
    return FPanel.FormatButton(FFormat)->text();
}

void TFormatController::GatherRequest(TConvertRequest& request) const {
    request.Format = FFormat;
    request.Panel = FPanel.Values();
    request.DocumentName = FPanel.DocumentName(FFormat);
}
