#pragma once

#include "core/Cancel.h"
#include "core/Result.h"
#include "imageio/DecodeLimits.h"

#include <QByteArray>
#include <QString>

#include <vips/vips8>

// Camera RAW through LibRaw: camera white balance, high-quality demosaic, 8-bit sRGB, turned
// upright by the camera's orientation.

// True when LibRaw recognises the file as a camera RAW.
bool IsCameraRaw(const QString& path);

struct TRawPicture {
    vips::VImage Image;
    QByteArray Exif; // TIFF-structured, empty when none could be read
};

// Develops the RAW file.
TResult<TRawPicture> LoadCameraRaw(const QString& path, const TDecodeLimits& limits,
                                   const TCancelCheck& cancelled);
