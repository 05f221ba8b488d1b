/*
 * Makes a parentless caption label for a box and names the box by it.
 */
#include "core/ui/NamedWidgets.h"

#include <QLabel>

QLabel* Caption(const QString& text, QWidget* box) {
    auto* label = new QLabel(text);
    label->setBuddy(box);
    box->setAccessibleName(text);
    return label;
}
