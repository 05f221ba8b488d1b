#pragma once

#include <QString>

class QPushButton;
class QToolButton;
class QWidget;

// A push button with its object name, and its caption as the name screen readers say.
QPushButton* NewNamedButton(const char* name, const QString& caption, QWidget* parent = nullptr);

// A tool button with its object name, showing its caption and named by it.
QToolButton* NewNamedToolButton(const char* name, const QString& caption,
                                QWidget* parent = nullptr);

// A flat, checkable tool button of text only, one of a row that chooses a page.
QToolButton* NewToggle(const char* name, const QString& caption);
