#pragma once

#include <QByteArray>
#include <QString>

namespace Magick {
class Image;
}

// Reads the attributes of a picture that ImageMagick decodes, not its pixels. The format is
// found from the bytes; Targa pictures and Windows icons and cursors carry no signature to find
// them by, so for those the extension of `path` names the format when the bytes do not.
// Throws what ImageMagick throws.
void PingMagick(Magick::Image& image, const QByteArray& bytes, const QString& path);
