#pragma once

#include <QSize>

#include <functional>

// The size a picture of upright size `full` is going to be scaled down to; an empty size when
// the full picture is needed. A decoder that can shrink while it decodes then produces fewer
// pixels.
using TNeededSize = std::function<QSize(QSize full)>;

// JPEG and WebP decoders shrink by a block average, sharper than the resample filters. They
// shrink by a power of two, at most MaxDecodeShrink, and leave at least MinFilterShrink of the
// reduction on both axes to the filter, which keeps the result within about a level of a full
// decode followed by the same resample.
constexpr int MaxDecodeShrink = 8;
constexpr double MinFilterShrink = 1.5;

// The shrink factor for a picture of `full` size needed at `needed`: 1, 2, 4 or 8.
int DecodeShrink(QSize full, QSize needed);
