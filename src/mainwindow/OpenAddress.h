#pragma once

#include "core/Host.h"

#include <QString>

// Opens a web address in the user's browser. When the desktop cannot, the error box
// "Can't open URL:" followed by the address, with the given button, and false.
bool OpenAddress(IKoHost& host, const QString& address, TMsgButtons failButton);

// Opens a folder in the file manager. When the desktop cannot (no file manager is set up),
// the error box "Can't open the folder:" followed by the folder, and false.
bool OpenFolder(IKoHost& host, const QString& folder);
