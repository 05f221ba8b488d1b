#pragma once

#include "core/Host.h"

#include <QString>
#include <QStringList>

class QWidget;

// A modal message box: the icon's caption ("Error", "Warning", "Information", "Confirm"),
// the text as plain text, and the button set. Closing a Yes/No box answers No.
TMsgAnswer ShowMessageBox(QWidget* parent, TMsgIcon icon, const QString& text, TMsgButtons buttons);

// One OK box for several texts, such as the images a run could not convert: the first few in
// the box, every one of them in its details when there are more.
void ShowMessageList(QWidget* parent, TMsgIcon icon, const QStringList& texts);
