#pragma once

#include "core/DataRecord.h"
#include "imageio/ImageContext.h"

#include <QByteArray>

// BMP (24 bits; palette BMPs have a writer of their own), TGA, PSD, PCX and ICO through
// ImageMagick, which writes their depths and run-length variants. Throws std::exception when
// the picture cannot be encoded.
QByteArray EncodeWithMagick(const TImageContext& image, TImageFormat format,
                            const TFormatInfo& options);
