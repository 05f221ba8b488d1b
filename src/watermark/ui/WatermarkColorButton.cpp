/*
 * A tool button for watermark colours: a 14-pixel swatch of the current colour beside the caption,
 * and a click that opens the colour dialog. SetColor redraws the swatch without a signal, while a
 * colour confirmed in the dialog is stored, drawn and emitted as ColorChanged.
 */
#include "watermark/ui/WatermarkColorButton.h"

#include <QColorDialog>
#include <QPixmap>

namespace {
constexpr int SwatchSide = 14;
}

TWatermarkColorButton::TWatermarkColorButton(const QString& caption, const QString& name,
                                             QColor color, QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    setAccessibleName(caption);
    setToolTip(caption);
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SetColor(color);
    connect(this, &QToolButton::clicked, this, &TWatermarkColorButton::ChooseColor);
}

void TWatermarkColorButton::SetColor(QColor color) {
    FColor = color;
    QPixmap swatch(SwatchSide, SwatchSide);
    swatch.fill(color);
    setIcon(swatch);
}

void TWatermarkColorButton::ChooseColor() {
    // The dialog starts on the current colour and is titled with the caption; cancelling returns
    // an invalid colour, which leaves the colour and the icon as they were.
    const QColor chosen = QColorDialog::getColor(FColor, this, accessibleName());
    if (!chosen.isValid())
        return;
    SetColor(chosen);
    Q_EMIT ColorChanged(chosen);
}
