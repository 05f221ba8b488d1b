#pragma once

#include "core/DataRecord.h"
#include "imageio/ImageContext.h"

#include <QByteArray>

// A palette picture as a BMP of the palette's depth: 1 bit for 2 colours, 4 bits for 16,
// 8 bits for 256. Compression 1 writes the run-length codes of that depth (RLE4, RLE8);
// BMP has none for 1 bit, which stays uncompressed. Throws vips::VError.
QByteArray EncodePaletteBmp(const TImageContext& image, const TBmpFormatInfo& info);
