#include "AccessibleWalk.h"

#include <QAccessible>
#include <QWidget>

namespace {
bool Operable(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::MenuItem:
        return true;
    default:
        return false;
    }
}

QString Where(QAccessibleInterface* control) {
    for (QObject* object = control->object(); object; object = object->parent()) {
        if (!object->objectName().isEmpty())
            return object->objectName();
    }
    return QStringLiteral("?");
}

void Walk(QAccessibleInterface* control, QStringList& unnamed) {
    if (!control || control->state().invisible)
        return;
    const QAccessible::Role role = control->role();
    if (Operable(role) && control->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << QStringLiteral("%1 %2").arg(int(role)).arg(Where(control));
    for (int i = 0; i < control->childCount(); ++i)
        Walk(control->child(i), unnamed);
}
} // namespace

QStringList UnnamedControls(QWidget* root) {
    QStringList unnamed;
    Walk(QAccessible::queryAccessibleInterface(root), unnamed);
    return unnamed;
}
