/*
 * Finds operable controls that a screen reader would meet without a name, and runs an accessible
 * child's action by its name. UnnamedControls starts a recursive Walk at the widget's accessible
 * interface. Walk drops invisible subtrees, tests each node's role with Operable and, for a
 * nameless node, records the role value and a place found by Where. DoAccessibleAction searches
 * only the direct accessible children of the widget.
 */
#include "AccessibleWalk.h"

#include <QAccessible>
#include <QWidget>

namespace {
// Splitters and grips are reported only when the caller asks for dividers; roles not listed here,
// such as static text or groups, are never reported.
bool Operable(QAccessible::Role role, TDividers dividers) {
    switch (role) {
    case QAccessible::Splitter:
    case QAccessible::Grip:
        return dividers == TDividers::Check;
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
    // Climbs the QObject parent chain, so a nameless inner widget is reported under its first
    // named ancestor.
    for (QObject* object = control->object(); object; object = object->parent()) {
        if (!object->objectName().isEmpty())
            return object->objectName();
    }
    // This is the answer when no object on the chain has a name, and also when the interface has
    // no object at all.
    return QStringLiteral("?");
}

void Walk(QAccessibleInterface* control, TDividers dividers, QStringList& unnamed) {
    // An invisible node ends the walk for its whole subtree, so hidden pages and tabs are not
    // checked.
    if (!control || control->state().invisible)
        return;
    const QAccessible::Role role = control->role();
    // A name made only of spaces counts as missing. Each entry is the role's integer value, a
    // space, then the place: a nameless button inside a widget named "panel" gives that role's
    // number followed by " panel".
    if (Operable(role, dividers) && control->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << QStringLiteral("%1 %2").arg(int(role)).arg(Where(control));
    for (int i = 0; i < control->childCount(); ++i)
        Walk(control->child(i), dividers, unnamed);
}
} // namespace

QStringList UnnamedControls(QWidget* root, TDividers dividers) {
    QStringList unnamed;
    Walk(QAccessible::queryAccessibleInterface(root), dividers, unnamed);
    return unnamed;
}

bool DoAccessibleAction(QWidget* parent, const QString& childName) {
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(parent);
    // A null interface for the parent means the loop never runs, and the call returns false.
    for (int i = 0; list && i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        if (!child || child->text(QAccessible::Name) != childName)
            continue;
        QAccessibleActionInterface* actions = child->actionInterface();
        // The first child with a matching name decides: if it has no actions, the search ends with
        // false and later children with the same name are not tried.
        if (!actions || actions->actionNames().isEmpty())
            return false;
        // The outcome of doAction is not checked, so true means only that the first listed action
        // was sent.
        actions->doAction(actions->actionNames().front());
        return true;
    }
    return false;
}
