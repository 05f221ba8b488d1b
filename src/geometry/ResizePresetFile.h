#pragma once

#include "core/ResizeInfo.h"

#include <QByteArray>
#include <QString>

#include <vector>

// A preset is a few hundred bytes; anything far beyond these is not one.
constexpr qint64 MaxPresetFileBytes = 64 * 1024;
constexpr int MaxPresetElementDepth = 16;

// The presets of one preset document, in document order. A document that is not well formed,
// carries a DTD, nests too deep or holds a number that does not parse yields nothing at all.
std::vector<TResizePreset> ReadResizePresets(const QByteArray& document);
// The same for a file; a file larger than MaxPresetFileBytes or not a regular file yields
// nothing.
std::vector<TResizePreset> ReadResizePresetFile(const QString& path);
