/*
 * Styles a push button as a link: underlined font, the palette's link colour as button text, a
 * hand cursor, and no growth beyond its caption.
 */
#include "core/ui/LinkButton.h"

TLinkButton::TLinkButton(const QString& caption, QWidget* parent) : QPushButton(caption, parent) {
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette colours = palette();
    colours.setColor(QPalette::ButtonText, colours.color(QPalette::Link));
    setPalette(colours);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}
