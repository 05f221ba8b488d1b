#pragma once

#include <QStringList>

class QWidget;

// The visible buttons and one-line labels under the widget (itself included) that are
// narrower or lower than their caption needs, by object name (class name when unnamed).
QStringList ClippedCaptions(const QWidget* root);
