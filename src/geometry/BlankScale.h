#pragma once

#include "core/BlankScale.h"

#include <QSize>

// The fractions after the border step. `picture` and `bordered` are the picture's size before
// and after the border; `resize` is the resize size of the size stored in the source file,
// which the border grows like the picture.
TBlankScale BorderBlankScale(QSize picture, QSize bordered, QSize resize);

// A turn whose rounded angle is not a multiple of 180 exchanges the two fractions.
TBlankScale RotateBlankScale(TBlankScale scale, float angle);
