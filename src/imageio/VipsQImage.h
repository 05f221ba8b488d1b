#pragma once

#include "core/Cancel.h"

#include <QImage>

#include <vips/vips8>

#include <functional>

// Working pictures handed to drawing code as QImages. The picture is computed once into a
// buffer that the QImage shares: the painter draws on its samples in place (RGB888, or
// RGBA8888 with alpha), converting to premultiplied ARGB only the pixels it touches, and the
// working picture then reads the same buffer. No pass over the whole picture is added.

// Lets `paint` draw on the picture, in place on the QImage it is given. A grey picture
// becomes colour; alpha, resolution and metadata stay, and pixels not drawn on stay exact.
// `cancelled` stops the computation of the picture (a vips error is thrown then).
void PaintOnImage(vips::VImage& image, const std::function<void(QImage&)>& paint,
                  const TCancelCheck& cancelled);

// A working picture as a QImage of its own, in the same sample layout, transparency kept.
QImage ToQImage(const vips::VImage& image);
