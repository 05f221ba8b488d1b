#pragma once

#include "imageio/DecodeLimits.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// Nothing unless the bytes decode in full within the decoding limits; then the extension (with
// its dot) of their picture format, empty for a format without a name of its own here.
std::optional<QString> DecodedImageExtension(const QByteArray& bytes,
                                             const TDecodeLimits& limits = {});

struct TDownloadName {
    QString Name; // without extension
    QString Ext;  // with its dot
};

// The file name for a picture fetched from the address: the last segment of its path reduced
// to a plain name (no separators or control characters, never "." or "..", short enough for
// the file system with room for a numbered suffix). An extension of no readable image type
// gives way to the one of the decoded format.
TDownloadName DownloadFileName(const QUrl& url, const QString& decodedExt);

// Writes the bytes as folder + name + ext without replacing anything: while that name is
// taken, name_001, name_002, ... Returns the path written, or an empty text when nothing could
// be written.
QString SaveDownloadedImage(const QByteArray& bytes, const QString& folder,
                            const TDownloadName& name);
