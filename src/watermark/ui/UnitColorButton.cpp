/*
 * A tool button that shows its colour as a small square swatch beside its caption and lets a click
 * pick a new colour in the colour dialog. SetColor only redraws the swatch; ColorChanged is
 * emitted only for a colour confirmed in the dialog.
 */
#include "watermark/ui/UnitColorButton.h"

#include <QColorDialog>
#include <QPixmap>

namespace {
// Width and height of the swatch icon, in pixels.
constexpr int SwatchSide = 14;
}

TColorButton::TColorButton(const QString& caption, const QString& name, QColor color,
                           QWidget* parent)
    : QToolButton(parent) {
    setObjectName(name);
    setAccessibleName(caption);
    setToolTip(caption);
    setText(caption);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    SetColor(color);
    connect(this, &QToolButton::clicked, this, &TColorButton::ChooseColor);
}

void TColorButton::SetColor(QColor color) {
    FColor = color;
    QPixmap swatch(SwatchSide, SwatchSide);
    swatch.fill(color);
    setIcon(swatch);
}

void TColorButton::ChooseColor() {
    // The dialog opens on the current colour, titled with the caption; a cancelled dialog gives an
    // invalid colour, so the button keeps its colour and emits nothing.
    const QColor chosen = QColorDialog::getColor(FColor, this, accessibleName());
    if (!chosen.isValid())
        return;
    SetColor(chosen);
    Q_EMIT ColorChanged(chosen);
}
