#pragma once

#include "imageio/DecodeLimits.h"

#include <QSize>
#include <QString>

#include <vips/vips8>

// The reduced copy of a source that the preview works on.
struct TPreviewPicture {
    vips::VImage Picture; // upright, 8-bit, fits the box; none when Error is set
    QSize OriginalSize;   // the upright size of the whole source picture
    QString Error;        // why the source cannot be shown; empty when it can
};

// Reads the first page of a source the way a conversion reads it (same refusals, limits and
// EXIF turn), decoded reduced where the format allows, and scales it with a smooth filter to
// fit `box` without enlarging. The pixels are in memory when this returns.
TPreviewPicture LoadPreviewPicture(const QString& path, QSize box, const TDecodeLimits& limits);
