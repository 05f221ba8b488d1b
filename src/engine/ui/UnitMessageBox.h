#pragma once

#include "engine/UnitHost.h"

#include <QString>

class QWidget;

// A modal message box: the icon's caption ("Error", "Warning", "Information", "Confirm"),
// the text as plain text, and the button set. Closing a Yes/No box answers No.
TMsgAnswer ShowMessageBox(QWidget* parent, TMsgIcon icon, const QString& text, TMsgButtons buttons);
