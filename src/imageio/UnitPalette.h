#pragma once

#include "imageio/UnitImageContext.h"

#include <vips/vips8>

#include <vector>

struct TPaletteImage {
    vips::VImage Indexes; // one band of indexes into Colors
    std::vector<TPaletteColor> Colors;
};

// Reduces an 8-bit sRGB or grey picture to 256, 16 or 2 colours of a fixed palette by
// ordered dithering; alpha is dropped. Colour pictures use evenly spaced levels per channel,
// grey pictures a grey ramp, two colours are black and white.
TPaletteImage ReduceToPalette(const vips::VImage& picture, int colors);

// The palette picture's indexes turned back into the colours of its palette.
vips::VImage PaletteColours(const TImageContext& image);
