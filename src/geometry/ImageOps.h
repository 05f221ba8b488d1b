#pragma once

#include "core/Color.h"

#include <QPoint>
#include <QSize>

#include <vips/vips8>

// Picture operations on a vips image. Every operation keeps the band format and an alpha
// band; new area is always fully opaque.

// Scales to exactly `size` (each side at least 1) with a filter index of the resize records:
// rfNearest, rfBilinear, rfBicubic; any other index is bilinear. Alpha is scaled premultiplied.
vips::VImage ResampleTo(const vips::VImage& image, QSize size, int filter);

// Changes the canvas to `size` without scaling. The picture's top-left corner lands at
// `offset`; parts outside the canvas are cut off, new area takes `fill`.
vips::VImage ChangeCanvas(const vips::VImage& image, QSize size, QPoint offset, TColor fill);

// Where a picture of size `picture` sits when centred on `canvas`: half the difference,
// rounded down (also when the picture is the larger one).
QPoint CentredOffset(QSize picture, QSize canvas);

// Turns the picture by `angle` degrees, positive counter-clockwise. Multiples of 90 are
// exact and lossless; other angles are interpolated bilinearly onto the rotated picture's
// bounding box, with the uncovered corners in `background`.
vips::VImage RotateImage(const vips::VImage& image, double angle, TColor background);

// The bounding box of a picture of `size` turned by `angle` degrees, rounded to pixels.
QSize RotatedSize(QSize size, double angle);
