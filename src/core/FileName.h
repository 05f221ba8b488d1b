#pragma once

#include <QString>

// A file name on Linux is at most 255 bytes.
inline constexpr int MaxFileNameBytes = 255;
// Room kept for the "_001" that a renamed clash appends.
inline constexpr int UniqueSuffixBytes = 4;

// Makes name + ext one safe path component: "/" and control characters become "_", the result
// is never "." or "..", and name + ext with a unique suffix fit in MaxFileNameBytes of UTF-8
// (the name is cut, never the extension). Returns the name without ext.
QString SafeFileName(const QString& name, const QString& ext);

// True when name can stand as one file name inside a folder, followed by ext (with its
// dot): not empty, not "." or "..", no "/" and no control character, valid Unicode, and at
// most 255 bytes of UTF-8 together with ext. Such a name never leads out of the folder.
bool IsStorableFileName(const QString& name, const QString& ext);
