#pragma once

#include "core/ImageInfo.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What every fuzz target shares. A target takes one input, runs it through the program's own
// code and checks what must hold for any input; a broken rule ends in FuzzFail.

// Called with the rule that broke; libFuzzer's build aborts here so that the input is kept,
// the replay test throws instead.
using TFuzzFailureHandler = std::function<void(const QString& what)>;
void SetFuzzFailureHandler(TFuzzFailureHandler handler);

[[noreturn]] void FuzzFail(const QString& what);
inline void FuzzCheck(bool holds, const char* rule, const QString& detail = QString()) {
    if (!holds)
        FuzzFail(detail.isEmpty() ? QString::fromLatin1(rule)
                                  : QString::fromLatin1(rule) + QStringLiteral(": ") + detail);
}

// The input as count texts: fields end at a 0xFF byte (which UTF-8 never holds), missing ones
// are empty. A field is UTF-8, or UTF-16LE code units when it starts with 0xFE, so that lone
// surrogates can be made.
QStringList FuzzFields(const QByteArray& data, int count);

// A folder of this process for the files a target writes, on a RAM disk where there is one.
QString FuzzScratch();
// Writes bytes to the scratch folder's relative path, creating folders; returns the path.
QString WriteFuzzFile(const QString& relativePath, const QByteArray& bytes);
QByteArray ReadFuzzFile(const QString& path);

// Readable form of a text in a failure message: controls and non-ASCII as \u escapes.
QString Shown(const QString& text);

// Why component cannot stand as one file name in a folder: empty, "." or "..", a "/", a
// control character, text that does not survive UTF-8 (a lone surrogate), or more than 255
// bytes of UTF-8. Empty when it can.
QString FileNameProblem(const QString& component);
// Why path is not folder (ending in "/") followed by one such file name.
QString PathInFolderProblem(const QString& path, const QString& folder);

// Image information with the given EXIF texts; the characters of numbers pick sizes, depths,
// resolutions and EXIF numbers among values a file can give (NaN and infinities included).
TImageInfo FuzzImageInfo(const QString& model, const QString& software,
                         const QString& dateTimeOriginal, const QString& numbers);
