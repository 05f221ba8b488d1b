/*
 * A push button whose icon is a small square of the current colour. Clicking it opens a colour
 * dialog, and a chosen colour goes through SetColor, which redraws the swatch and emits
 * ColorChanged.
 */
#include "core/ui/ColorButton.h"

#include <QColorDialog>
#include <QPainter>
#include <QPixmap>

namespace {
constexpr int SwatchSide = 14;
}

TColorButton::TColorButton(const QString& caption, TColor color, QWidget* parent)
    : QPushButton(caption, parent), FColor(color) {
    // Draws the starting colour at once, because SetColor never runs for it.
    ShowSwatch();
    connect(this, &QPushButton::clicked, this, &TColorButton::ChooseColor);
}

void TColorButton::SetColor(TColor color) {
    if (color == FColor)
        return;
    FColor = color;
    ShowSwatch();
    Q_EMIT ColorChanged(FColor);
}

void TColorButton::ChooseColor() {
    // Cancelling gives an invalid colour and leaves everything as it was; any alpha of the chosen
    // colour is dropped.
    const QColor chosen = QColorDialog::getColor(ColorToQColor(FColor), this, text());
    if (chosen.isValid())
        SetColor(RgbToColor(chosen.red(), chosen.green(), chosen.blue()));
}

void TColorButton::ShowSwatch() {
    const qreal ratio = devicePixelRatioF();
    QPixmap swatch(QSize(SwatchSide, SwatchSide) * ratio);
    swatch.setDevicePixelRatio(ratio);
    swatch.fill(ColorToQColor(FColor));
    QPainter painter(&swatch);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(0, 0, SwatchSide - 1, SwatchSide - 1);
    painter.end();
    setIcon(swatch);
}
