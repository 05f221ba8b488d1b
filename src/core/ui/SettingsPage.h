#pragma once

class QWidget;

// A settings page of that object name: its content fills the column, so the column reads as
// one panel.
QWidget* NewSettingsPage(const char* name, QWidget* content);
