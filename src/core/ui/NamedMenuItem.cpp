/*
 * Appends a captioned action to the menu, which owns it, and names the action.
 */
#include "core/ui/NamedMenuItem.h"

#include <QAction>
#include <QMenu>

QAction* AddItem(QMenu* menu, const QString& name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(name);
    return item;
}
