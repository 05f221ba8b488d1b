#pragma once

#include "imageio/DecodeLimits.h"

#include <QString>

#include <optional>

// The one gate before a decoder sees a picture from outside. Every reader of such pictures
// asks it of the path before a loader opens the file, and of the header's size before a
// pixel is decoded. An empty text lets the picture through; else it says why not.

// FIFOs and devices would block a loader or never end; the imaging library reads a trailing
// "[...]" as load options and would open another file than the one named.
QString RefusedPath(const QString& path);

// Too many pages, or too many pixels over all of them; the text names the limit.
QString RefusedSize(qint64 width, qint64 height, int pages, const TDecodeLimits& limits);
// True when refusal is a text of RefusedSize: the picture is readable, only too large.
bool IsTooLarge(const QString& refusal);

// The regular-file rule for a file already opened, checked on its descriptor: the file's size
// when it is a regular file, else nothing.
std::optional<qint64> RegularFileSize(int fd);
