#pragma once

#include "engine/UnitCancel.h"

#include <QImage>

#include <vips/vips8>

#include <functional>

// Working pictures handed to drawing code as 32-bit premultiplied QImages. The picture is
// computed once into a buffer that the QImage draws on in place and that the working picture
// then reads: no copy on either side.

// Lets `paint` draw on the picture, in place on the QImage it is given. A grey picture
// becomes colour; alpha, resolution and metadata stay. `cancelled` stops the computation of
// the picture (a vips error is thrown then).
void PaintOnImage(vips::VImage& image, const std::function<void(QImage&)>& paint,
                  const TCancelCheck& cancelled);

// A working picture as a QImage of its own (ARGB32 premultiplied, transparency kept).
QImage ToQImage(const vips::VImage& image);
