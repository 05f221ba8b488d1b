#pragma once

#include "core/DataRecord.h"

#include <QObject>
#include <QString>

class TFormatPanel;
struct TConvertRequest;

// The "Format" page's choice: the output format, shown on its panel. The window passes a
// format that was applied on to the pages and menu items that follow it.
class TFormatController : public QObject {
    Q_OBJECT
public:
    explicit TFormatController(TFormatPanel& panel, QObject* parent = nullptr);

    TImageFormat Format() const { return FFormat; }
    // The user's choice: applied, then told as a change of the set-up. Formats that cannot be
    // chosen change nothing.
    void ChooseFormat(TImageFormat format);
    // Shows the format on the panel and tells the pages that follow it.
    void ApplyFormat();
    // PDF, TIFF or GIF written as one document, as the options ask.
    bool OneDocument() const;
    // The caption of the format's button.
    QString Caption() const;
    // The format, its options and the one document's name, as a conversion takes them.
    void GatherRequest(TConvertRequest& request) const;

Q_SIGNALS:
    void FormatApplied(TImageFormat format);
    // The user chose a format or changed an option.
    void Changed();

private:
    TFormatPanel& FPanel;
    TImageFormat FFormat = ifJpg;
};
