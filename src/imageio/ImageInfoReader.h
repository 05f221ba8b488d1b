#pragma once

#include "core/ImageInfo.h"

#include <QString>

// Reads what the wildcards and the size rules need from a picture file: its size as it will
// stand upright, depth, resolution and the EXIF fields, without decoding a pixel.
// Only regular files are opened. A file whose picture header cannot be read gives a default
// TImageInfo and *ok false; unreadable EXIF alone leaves the EXIF fields at their defaults.
TImageInfo ReadImageInfo(const QString& path, bool* ok = nullptr);
