/*
 * Encodes a picture into one of several formats written by ImageMagick. Its 8-bit samples are
 * copied into a Magick::Image; a palette picture is first expanded to colours and then quantized
 * back to its palette. The depth and resolution are set next, then SetFormat picks the encoder and
 * its compression. The result is written to a memory blob, which is copied into a QByteArray.
 */
#include "imageio/MagickWriter.h"

#include "imageio/OutputResolution.h"
#include "imageio/Palette.h"
#include "imageio/VipsBlob.h"

#include <Magick++.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {
// ImageMagick channel map for the band count; any count other than 1, 2 or 4 is read as RGB.
const char* PixelMap(int bands) {
    switch (bands) {
    case 1:
        return "I";
    case 2:
        return "IA";
    case 4:
        return "RGBA";
    default:
        return "RGB";
    }
}

// The samples are read as one byte per channel in the order that PixelMap names, so the picture's
// band count decides the layout. The matte flag keeps or drops the alpha channel on output.
Magick::Image DirectImage(const vips::VImage& picture) {
    const std::vector<std::uint8_t> samples = PixelSamples(picture);
    Magick::Image image;
    image.read(picture.width(), picture.height(), PixelMap(picture.bands()), Magick::CharPixel,
               samples.data());
    image.matte(picture.has_alpha());
    return image;
}

// The palette's colours turned into a colour-mapped picture: they are at most as many as
// the palette has, so the mapping keeps every one of them exactly.
Magick::Image PaletteImage(const TImageContext& source) {
    Magick::Image image = DirectImage(PaletteColours(source));
    image.quantizeDither(false);
    image.quantizeColors(source.Palette.size());
    image.type(MagickCore::PaletteType);
    return image;
}

void SetFormat(Magick::Image& image, TImageFormat format, const TFormatInfo& options) {
    switch (format) {
    case ifBmp:
        // BMP has run-length codes for palette pictures only, which have a writer of their own.
        image.magick("BMP3");
        image.compressType(MagickCore::NoCompression);
        break;
    case ifTga: {
        image.magick("TGA");
        const auto* tga = std::get_if<TTgaFormatInfo>(&options);
        // A missing TGA record, or a compression of zero, writes the file uncompressed.
        image.compressType(tga && tga->Compression > 0 ? MagickCore::RLECompression
                                                       : MagickCore::NoCompression);
        break;
    }
    case ifPsd:
        image.magick("PSD");
        break;
    case ifPcx:
        image.magick("PCX");
        break;
    case ifIco:
        image.magick("ICO");
        break;
    default:
        // Reached for any format not listed above; std::invalid_argument derives from
        // std::exception, as the header states.
        throw std::invalid_argument("not an ImageMagick format");
    }
}
} // namespace

QByteArray EncodeWithMagick(const TImageContext& source, TImageFormat format,
                            const TFormatInfo& options) {
    Magick::Image image = source.Palette.empty() ? DirectImage(source.Image) : PaletteImage(source);
    image.depth(8);
    const double dpi = OutputDpi(source.Dpi);
    image.resolutionUnits(MagickCore::PixelsPerInchResolution);
    // Rounded to whole pixels per inch, so 299.6 dpi becomes 300; a picture with no resolution
    // gets the 72 dpi default.
    const auto density = static_cast<size_t>(std::lround(dpi));
    image.density(Magick::Geometry(density, density));
    SetFormat(image, format, options);
    Magick::Blob blob;
    image.write(&blob);
    return QByteArray(static_cast<const char*>(blob.data()), static_cast<int>(blob.length()));
}
