#pragma once

#include "core/UnitImageInfo.h"

#include <QString>

#include <optional>

// Pictures larger than this are refused from their header, before a pixel is decoded.
inline constexpr double MaxHeaderPixels = 250e6; // width x height x pages
inline constexpr int MaxHeaderPages = 1000;

// True when the path names a regular file (after symbolic links); a FIFO or a device would
// block or never end a read.
bool IsRegularFile(const QString& path);

// The facts of a picture's header, read without decoding its pixels; nothing when the path is
// not a regular file the imaging library recognises, or the picture is above the limits.
std::optional<TImageInfo> ReadImageHeader(const QString& path);
