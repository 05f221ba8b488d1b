#pragma once

#include <QStringList>

class QWidget;

// Walks the accessibility tree under the widget as a screen reader sees it and lists the
// visible controls one can operate that have no accessible name, each as its role and the
// object name of its widget (or of the nearest named widget above it).
QStringList UnnamedControls(QWidget* root);
