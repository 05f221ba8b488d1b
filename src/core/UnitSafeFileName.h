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
