#pragma once

#include <QString>

class QAction;
class QMenu;

// A new last item of the menu with its object name and caption.
QAction* AddItem(QMenu* menu, const QString& name, const QString& caption);
