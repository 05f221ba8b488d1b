/*
 * Factories for buttons that carry an object name, read as Latin-1, and their caption as
 * accessible name; NewToggle builds on the tool-button factory.
 */
#include "core/ui/NamedButton.h"

#include <QPushButton>
#include <QToolButton>

QPushButton* NewNamedButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAccessibleName(caption);
    return button;
}

QToolButton* NewNamedToolButton(const char* name, const QString& caption, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setAccessibleName(caption);
    return button;
}

QToolButton* NewToggle(const char* name, const QString& caption) {
    // Made without a parent; adding it to a layout or widget gives it one.
    QToolButton* button = NewNamedToolButton(name, caption);
    button->setCheckable(true);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}
