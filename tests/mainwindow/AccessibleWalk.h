#pragma once

#include <QStringList>

class QWidget;

// Whether splitters and their handles count as controls: the window's own do; the file
// dialog's, which Qt builds, do not.
enum class TDividers { Skip, Check };

// Walks the accessibility tree under the widget as a screen reader sees it and lists the
// visible controls one can operate that have no accessible name, each as its role and the
// object name of its widget (or of the nearest named widget above it).
QStringList UnnamedControls(QWidget* root, TDividers dividers = TDividers::Skip);

// Runs the first action (Toggle, Press) of the accessible child of the widget with that name,
// as the accessibility bus runs it; false when there is no such child or it has no action.
bool DoAccessibleAction(QWidget* parent, const QString& childName);
