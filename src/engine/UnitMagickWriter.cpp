/*
 * Encodes a processed libvips picture as BMP, TGA, PSD, PCX or ICO in memory through ImageMagick.
 * A picture without a palette is copied as raw sample bytes, with a channel map chosen by band
 * count. A palette picture is rebuilt as a PseudoClass image whose colour map holds exactly the
 * palette's entries. The encoder then sets depth 8 and a pixels-per-inch density from OutputDpi,
 * and applies the format's name and compression before writing to a blob.
 */
#include "engine/UnitMagickWriter.h"

#include "engine/UnitOutputResolution.h"

#include <Magick++.h>

#include <stdexcept>
#include <vector>

namespace {
// write_to_memory returns a GLib-allocated buffer; its bytes are copied into the vector before the
// buffer is freed with g_free.
std::vector<std::uint8_t> Samples(const vips::VImage& picture) {
    size_t size = 0;
    void* data = picture.write_to_memory(&size);
    std::vector<std::uint8_t> samples(static_cast<std::uint8_t*>(data),
                                      static_cast<std::uint8_t*>(data) + size);
    g_free(data);
    return samples;
}

// Maps band count to a channel order; 3 bands and any count not listed are read as RGB.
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

Magick::Image DirectImage(const vips::VImage& picture) {
    const std::vector<std::uint8_t> samples = Samples(picture);
    Magick::Image image;
    // The samples are read as CharPixel, one byte per sample, in the map's order.
    image.read(picture.width(), picture.height(), PixelMap(picture.bands()), Magick::CharPixel,
               samples.data());
    image.matte(picture.has_alpha());
    return image;
}

// A colour-mapped picture with exactly the palette's entries, so that the writers choose
// the bit depth of the palette.
Magick::Image PaletteImage(const TImageContext& source) {
    const int width = source.Image.width();
    const int height = source.Image.height();
    // Each index sample is one byte, so at most 256 palette entries can be addressed.
    const std::vector<std::uint8_t> indexes = Samples(source.Image);
    // The image starts as all black; each pixel is then given its palette index and that entry's
    // colour.
    Magick::Image image(Magick::Geometry(width, height), Magick::Color(0, 0, 0));
    image.modifyImage();
    image.classType(MagickCore::PseudoClass);
    image.colorMapSize(source.Palette.size());
    std::vector<Magick::Color> colours;
    for (size_t i = 0; i < source.Palette.size(); ++i) {
        const TPaletteColor& c = source.Palette[i];
        // Palette components 0 to 255 are scaled to the 0 to 1 range ColorRGB takes; 255 becomes
        // 1.0.
        colours.push_back(Magick::ColorRGB(c[0] / 255.0, c[1] / 255.0, c[2] / 255.0));
        image.colorMap(i, colours.back());
    }
    Magick::Pixels view(image);
    for (int y = 0; y < height; ++y) {
        MagickCore::PixelPacket* pixels = view.get(0, y, width, 1);
        MagickCore::IndexPacket* slots = view.indexes();
        for (int x = 0; x < width; ++x) {
            // Indexes are stored row by row: in a picture 100 wide, pixel (3, 2) reads sample 203.
            const std::uint8_t index = indexes[static_cast<size_t>(y) * width + x];
            slots[x] = index;
            pixels[x] = colours[index];
        }
        // sync writes each row back before the next row is fetched.
        view.sync();
    }
    return image;
}

// BMP is written as BMP3 and uses RLE only when the record's Compression is exactly 1; TGA uses
// RLE for any Compression above 0; any format outside this list throws.
void SetFormat(Magick::Image& image, TImageFormat format, const TFormatInfo& options) {
    switch (format) {
    case ifBmp: {
        image.magick("BMP3");
        const auto* bmp = std::get_if<TBmpFormatInfo>(&options);
        if (bmp && bmp->Compression == 1)
            image.compressType(MagickCore::RLECompression);
        break;
    }
    case ifTga: {
        image.magick("TGA");
        const auto* tga = std::get_if<TTgaFormatInfo>(&options);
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
    // The DPI is rounded half up for the density: 299.6 becomes 300.
    image.density(Magick::Geometry(static_cast<size_t>(dpi + 0.5), static_cast<size_t>(dpi + 0.5)));
    SetFormat(image, format, options);
    Magick::Blob blob;
    image.write(&blob);
    // The blob's length is cast to int for the QByteArray.
    return QByteArray(static_cast<const char*>(blob.data()), static_cast<int>(blob.length()));
}
