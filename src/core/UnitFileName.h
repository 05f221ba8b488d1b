#pragma once

#include <QString>

// True when name can stand as one file name inside a folder, followed by ext (with its
// dot): not empty, not "." or "..", no "/" and no control character, valid Unicode, and at
// most 255 bytes of UTF-8 together with ext. Such a name never leads out of the folder.
bool IsStorableFileName(const QString& name, const QString& ext);
