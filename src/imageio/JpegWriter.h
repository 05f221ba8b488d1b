#pragma once

#include "core/DataRecord.h"
#include "imageio/ImageContext.h"

#include <QByteArray>

// The picture as a JPEG with the options of the record; the kept EXIF block gets a thumbnail
// made from the written picture itself. Throws vips::VError when the picture cannot be made.
QByteArray EncodeJpeg(const TImageContext& image, const TJpgFormatInfo& info);
