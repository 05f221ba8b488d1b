#pragma once

#include "imageio/DecodeLimits.h"

#include <QSize>
#include <QString>

#include <vips/vips8>

#include <optional>

// True when the file is a camera RAW: files that the imaging library reads as TIFF, through
// its fallback reader or not at all are asked to LibRaw, as the conversion does.
bool IsCameraRawFile(const QString& path);

// The thumbnail of a camera RAW file within the box, turned upright: the preview the camera
// embedded, else the raw data developed at half size. Nothing when LibRaw cannot read it or
// the decode gate refuses the path or the picture.
std::optional<vips::VImage> DecodeRawThumbnail(const QString& path, QSize box,
                                               const TDecodeLimits& limits);
