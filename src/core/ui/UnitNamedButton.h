#pragma once

#include <QString>

class QPushButton;
class QWidget;

// A push button with its object name, and its caption as the name screen readers say.
QPushButton* NewNamedButton(const char* name, const QString& caption, QWidget* parent = nullptr);
