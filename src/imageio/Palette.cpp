/*
 * Reduces pictures to small fixed palettes with an 8×8 ordered dither, and expands palette
 * pictures back to colour. ReduceToPalette picks a grey ramp, a black-and-white pair or an evenly
 * spaced colour cube by band count and colour count, and reserves a transparent entry when alpha
 * is kept. Each path builds the colour list and the one-band index picture together, so index i
 * names Colors[i]. PaletteColours goes the other way through a 256-entry lookup table.
 */
#include "imageio/Palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {
constexpr int BayerSize = 8;
constexpr int PaletteEntries = 256;
constexpr std::array<int, BayerSize * BayerSize> Bayer{
    0,  32, 8,  40, 2,  34, 10, 42, 48, 16, 56, 24, 50, 18, 58, 26, 12, 44, 4,  36, 14, 46,
    6,  38, 60, 28, 52, 20, 62, 30, 54, 22, 3,  35, 11, 43, 1,  33, 9,  41, 51, 19, 59, 27,
    49, 17, 57, 25, 15, 47, 7,  39, 13, 45, 5,  37, 63, 31, 55, 23, 61, 29, 53, 21};

struct TLevels {
    int Red;
    int Green;
    int Blue;
};

// 256 colours: 3-3-2 bits; 255 (one entry left for transparency): 6-7-6 levels, 252 colours;
// 16 colours: 1-2-1 bits.
TLevels ColourLevels(int colors) {
    if (colors >= 256)
        return {8, 8, 4};
    return colors >= 252 ? TLevels{6, 7, 6} : TLevels{2, 4, 2};
}

// Thresholds in (0, 1), tiled over the picture.
vips::VImage Thresholds(int width, int height) {
    std::array<double, Bayer.size()> values{};
    for (size_t i = 0; i < Bayer.size(); ++i)
        values[i] = (Bayer[i] + 0.5) / static_cast<double>(Bayer.size());
    const vips::VImage cell = vips::VImage::new_matrix(BayerSize, BayerSize, values.data(),
                                                       static_cast<int>(values.size()));
    // Rounding the tile counts up covers any size, and the crop trims the excess; a 10×3 picture
    // takes 2×1 tiles of 8×8, cut down to 10×3.
    return cell.replicate((width + BayerSize - 1) / BayerSize, (height + BayerSize - 1) / BayerSize)
        .crop(0, 0, width, height);
}

// Level index of every sample: floor(v * (levels - 1) / 255 + threshold), always below levels.
vips::VImage Dither(const vips::VImage& samples, const std::vector<double>& scale) {
    const vips::VImage scaled = samples.linear(scale, std::vector<double>(scale.size(), 0.0));
    // Adding the threshold before flooring rounds a sample's fraction f up at those positions
    // whose threshold is at least 1 − f. With 8 levels, 255 scales to 7 and stays 7 because every
    // threshold is below 1, while 0 stays 0.
    return (scaled + Thresholds(samples.width(), samples.height())).floor();
}

std::uint8_t Level(int index, int levels) {
    // Spreads the indexes evenly over 0 to 255: with 8 levels, index 3 gives round(109.29) = 109
    // and the last index gives 255.
    return static_cast<std::uint8_t>(std::lround(index * 255.0 / (levels - 1)));
}

TPaletteImage GreyPalette(const vips::VImage& grey, int levels) {
    TPaletteImage out;
    for (int i = 0; i < levels; ++i)
        out.Colors.push_back({Level(i, levels), Level(i, levels), Level(i, levels)});
    // With 256 or more levels, each grey value is its own index, so the picture passes through
    // undithered.
    out.Indexes =
        levels >= 256 ? grey : Dither(grey, {(levels - 1) / 255.0}).cast(VIPS_FORMAT_UCHAR);
    return out;
}

TPaletteImage ColourPalette(const vips::VImage& rgb, int colors) {
    const TLevels l = ColourLevels(colors);
    TPaletteImage out;
    for (int r = 0; r < l.Red; ++r)
        for (int g = 0; g < l.Green; ++g)
            for (int b = 0; b < l.Blue; ++b)
                out.Colors.push_back({Level(r, l.Red), Level(g, l.Green), Level(b, l.Blue)});
    const vips::VImage levels =
        Dither(rgb, {(l.Red - 1) / 255.0, (l.Green - 1) / 255.0, (l.Blue - 1) / 255.0});
    const vips::VImage weights =
        vips::VImage::new_matrixv(3, 1, double(l.Green * l.Blue), double(l.Blue), 1.0);
    // Index = r·Green·Blue + g·Blue + b. For 256 colours the weights are 32, 4, 1, so the top
    // levels 7, 7, 3 give 255. For the 6-7-6 cube they are 42, 6, 1 and the top is 251, which
    // leaves index 252 free.
    out.Indexes = levels.recomb(weights).cast(VIPS_FORMAT_UCHAR);
    return out;
}

TPaletteImage OpaquePalette(const vips::VImage& samples, int colors) {
    const bool grey = samples.bands() == 1;
    // Two colours are black and white, so a colour picture is turned to grey first.
    if (colors <= 2)
        return GreyPalette(grey ? samples : samples.colourspace(VIPS_INTERPRETATION_B_W), 2);
    if (grey)
        return GreyPalette(samples, colors);
    return ColourPalette(samples, colors);
}

// The opaque colours in all entries but the last, which is transparent: a pixel is opaque
// when its alpha passes the dither threshold.
TPaletteImage TransparentPalette(const vips::VImage& samples, const vips::VImage& alpha,
                                 int colors) {
    // For 256 colours this asks for 255. A colour picture then gets the 252-entry cube and its
    // transparent entry is 252; a grey picture gets a 255-step ramp and its transparent entry is
    // 255.
    TPaletteImage out = OpaquePalette(samples, colors - 1);
    out.Transparent = static_cast<int>(out.Colors.size());
    out.Colors.push_back({255, 255, 255});
    // An alpha of 255 always passes and 0 never does; values in between pass at a share of
    // positions that grows with alpha.
    const vips::VImage opaque = Dither(alpha, {1.0 / 255.0}) >= 1;
    out.Indexes = opaque.ifthenelse(out.Indexes, out.Transparent).cast(VIPS_FORMAT_UCHAR);
    return out;
}
} // namespace

TPaletteImage ReduceToPalette(const vips::VImage& picture, int colors, bool keepAlpha) {
    if (!picture.has_alpha())
        return OpaquePalette(picture, colors);
    const int colourBands = picture.bands() - 1;
    const vips::VImage samples =
        picture.extract_band(0, vips::VImage::option()->set("n", colourBands));
    if (!keepAlpha)
        return OpaquePalette(samples, colors);
    return TransparentPalette(samples, picture[colourBands], colors);
}

vips::VImage PaletteColours(const TImageContext& image) {
    // A transparent index adds an alpha band to the table. Every entry past the palette's size
    // stays zero, which is black and, with alpha, transparent.
    const int bands = image.TransparentIndex >= 0 ? 4 : 3;
    std::vector<std::uint8_t> table(PaletteEntries * bands, 0);
    for (size_t i = 0; i < image.Palette.size() && i < PaletteEntries; ++i) {
        std::copy(image.Palette[i].begin(), image.Palette[i].end(), table.begin() + bands * i);
        if (bands == 4)
            table[bands * i + 3] = static_cast<int>(i) == image.TransparentIndex ? 0 : 255;
    }
    // The table is copied into the lookup image, so the local vector may go away afterwards.
    VipsImage* lut = vips_image_new_from_memory_copy(table.data(), table.size(), PaletteEntries, 1,
                                                     bands, VIPS_FORMAT_UCHAR);
    if (!lut)
        throw vips::VError();
    // maplut replaces each index with its table row; the copy marks the result as sRGB so that
    // later writers treat its three or four bands as colour.
    return image.Image.maplut(vips::VImage(lut))
        .copy(vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}
