#pragma once

#include "imageio/ImageContext.h"

#include <vips/vips8>

#include <vector>

struct TPaletteImage {
    vips::VImage Indexes; // one band of indexes into Colors
    std::vector<TPaletteColor> Colors;
    int Transparent = -1; // the index of the fully transparent entry, -1 when none
};

// Reduces an 8-bit sRGB or grey picture to 256, 16 or 2 colours of a fixed palette by
// ordered dithering. Colour pictures use evenly spaced levels per channel, grey pictures a
// grey ramp, two colours are black and white. Alpha is dropped, unless `keepAlpha` (for 256
// colours): then a picture with alpha gives its last entry to transparency (white underneath)
// and dithers every pixel to transparent or opaque, its colours taking the entries left.
TPaletteImage ReduceToPalette(const vips::VImage& picture, int colors, bool keepAlpha = false);

// The palette picture's indexes turned back into the colours of its palette, with an alpha
// band when the palette has a transparent entry.
vips::VImage PaletteColours(const TImageContext& image);
