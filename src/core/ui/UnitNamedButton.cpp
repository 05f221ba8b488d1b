/*
 * A push button with the caption, a Latin-1 object name, and the caption as its accessible name.
 */
#include "core/ui/UnitNamedButton.h"

#include <QPushButton>

QPushButton* NewNamedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    return button;
}
