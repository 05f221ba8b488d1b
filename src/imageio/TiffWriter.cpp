/*
 * Writes each picture as one more TIFF directory on a libtiff handle opened over a duplicate of
 * the caller's descriptor. For each page, the EXIF block is placed first: the first page lays it
 * over the start of the file, and later pages append it. The page's tags are then set from its
 * layout, the chosen compression and the offsets the EXIF writer returned. Its rows are streamed
 * through the libvips disc sink, and the directory is closed.
 */
#include "imageio/TiffWriter.h"

#include "imageio/ExifData.h"
#include "imageio/FailureText.h"
#include "imageio/OutputResolution.h"
#include "imageio/TiffExif.h"
#include "imageio/VipsCancel.h"

#include <tiffio.h>

#include <algorithm>
#include <unistd.h>
#include <vector>

namespace {
struct TPageLayout {
    int Bits = 8;
    int Samples = 3;
    bool Palette = false;
};

// Bands become samples; a palette of up to 2 colours gives 1 bit, up to 16 gives 4, and more gives
// 8, so 200 colours are stored as 8-bit indexes.
TPageLayout Layout(const TImageContext& image) {
    TPageLayout layout;
    layout.Samples = image.Image.bands();
    layout.Palette = !image.Palette.empty();
    if (layout.Palette) {
        const size_t colours = image.Palette.size();
        layout.Bits = colours <= 2 ? 1 : colours <= 16 ? 4 : 8;
    }
    return layout;
}

uint16_t Photometric(const TPageLayout& layout) {
    if (layout.Palette)
        return PHOTOMETRIC_PALETTE;
    return layout.Samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
}

// JPEG cannot hold indexes: palette pages fall back to LZW.
void SetCompression(TIFF* tiff, const TPageLayout& layout, const TTiffFormatInfo& info) {
    int code = info.Compression;
    if (code == tcJpeg && layout.Palette)
        code = tcLzw;
    switch (code) {
    case tcLzw:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
        // The horizontal predictor is set only for 8-bit samples; packed 1- and 4-bit indexes go
        // without it.
        if (layout.Bits == 8)
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        break;
    case tcJpeg:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_JPEG);
        TIFFSetField(tiff, TIFFTAG_JPEGQUALITY, EncoderJpegQuality(info.JpegQuality));
        // With three samples, libtiff stores YCbCr and converts the RGB rows itself; this replaces
        // the photometric value that SetTags set just before.
        if (layout.Samples == 3) {
            TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_YCBCR);
            TIFFSetField(tiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        }
        break;
    case tcZip:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
        TIFFSetField(tiff, TIFFTAG_ZIPQUALITY, TTiffFormatInfo::ZipLevelRange.Clamp(info.ZipLevel));
        if (layout.Bits == 8)
            TIFFSetField(tiff, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
        break;
    default:
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        break;
    }
}

void SetColourMap(TIFF* tiff, const TImageContext& image, int bits) {
    // The map always has 2^bits entries, with unused ones left black; 8-bit components scale by
    // 257, so 255 becomes 65535 and 128 becomes 32896.
    const size_t entries = size_t(1) << bits;
    std::vector<uint16_t> red(entries, 0), green(entries, 0), blue(entries, 0);
    for (size_t i = 0; i < image.Palette.size() && i < entries; ++i) {
        red[i] = static_cast<uint16_t>(image.Palette[i][0] * 257);
        green[i] = static_cast<uint16_t>(image.Palette[i][1] * 257);
        blue[i] = static_cast<uint16_t>(image.Palette[i][2] * 257);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, red.data(), green.data(), blue.data());
}

void SetBlob(TIFF* tiff, const vips::VImage& picture, const char* field, uint32_t tag) {
    if (picture.get_typeof(field) == 0)
        return;
    size_t size = 0;
    const void* data = picture.get_blob(field, &size);
    TIFFSetField(tiff, tag, static_cast<uint32_t>(size), data);
}

// IPTC goes in padded to whole 32-bit words, as readers expect; libtiff counts the tag in
// the units of its declared type.
void SetIptc(TIFF* tiff, const QByteArray& iptc) {
    if (iptc.isEmpty())
        return;
    // Rounds up to whole words with zero padding: 10 bytes take 3 words, or 12 bytes, and the
    // count is those bytes divided by the tag's unit size, so 3 for 4-byte units or 12 for single
    // bytes.
    std::vector<uint32_t> words((iptc.size() + 3) / 4, 0);
    std::copy(iptc.begin(), iptc.end(), reinterpret_cast<char*>(words.data()));
    const TIFFField* field = TIFFFieldWithTag(tiff, TIFFTAG_RICHTIFFIPTC);
    const size_t unit = field ? static_cast<size_t>(TIFFFieldSetGetSize(field)) : 4;
    const auto count =
        static_cast<uint32_t>(words.size() * sizeof(uint32_t) / std::max<size_t>(unit, 1));
    TIFFSetField(tiff, TIFFTAG_RICHTIFFIPTC, count, words.data());
}

void SetTags(TIFF* tiff, const TImageContext& image, const TPageLayout& layout,
             const TTiffFormatInfo& info, const TTiffExifDirectories& exif) {
    const vips::VImage& picture = image.Image;
    TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, picture.width());
    TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, picture.height());
    TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, layout.Bits);
    TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, layout.Samples);
    TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, Photometric(layout));
    TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    // Two or four bands without a palette carry an alpha sample after the grey or RGB samples,
    // marked as unassociated.
    if (!layout.Palette && (layout.Samples == 2 || layout.Samples == 4)) {
        const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
    }
    const float dpi = static_cast<float>(OutputDpi(image.Dpi));
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, dpi);
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, dpi);
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    SetCompression(tiff, layout, info);
    if (layout.Palette)
        SetColourMap(tiff, image, layout.Bits);
    else
        SetBlob(tiff, picture, VIPS_META_ICC_NAME, TIFFTAG_ICCPROFILE);
    SetBlob(tiff, picture, VIPS_META_XMP_NAME, TIFFTAG_XMLPACKET);
    SetIptc(tiff, image.Iptc);
    if (exif.Exif)
        TIFFSetField(tiff, TIFFTAG_EXIFIFD, exif.Exif);
    if (exif.Gps)
        TIFFSetField(tiff, TIFFTAG_GPSIFD, exif.Gps);
    // The strip height is set last, because libtiff's default depends on the width, depth and
    // compression set above.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
}

struct TScanlines {
    TIFF* Tiff;
    int Bits;
    std::vector<uint8_t> Row;
};

// Packs a row of 8-bit indexes into 1 or 4 bits per pixel, most significant first.
void Pack(const uint8_t* indexes, int width, int bits, std::vector<uint8_t>& row) {
    // The row is cleared first because pixels are ORed in; at 4 bits, pixel 0 takes the high
    // nibble and pixel 1 the low one, and at 1 bit, pixel 0 lands in bit 7.
    std::fill(row.begin(), row.end(), 0);
    const int perByte = 8 / bits;
    for (int x = 0; x < width; ++x)
        row[x / perByte] |= static_cast<uint8_t>(indexes[x] << (8 - bits * (x % perByte + 1)));
}

// Each row is written with its absolute y, and the disc sink delivers rows in order, top to
// bottom.
int WriteRows(VipsRegion* region, VipsRect* area, void* data) {
    auto* lines = static_cast<TScanlines*>(data);
    for (int y = area->top; y < area->top + area->height; ++y) {
        auto* samples = reinterpret_cast<uint8_t*>(VIPS_REGION_ADDR(region, area->left, y));
        uint8_t* row = samples;
        if (lines->Bits < 8) {
            Pack(samples, area->width, lines->Bits, lines->Row);
            row = lines->Row.data();
        }
        if (TIFFWriteScanline(lines->Tiff, row, static_cast<uint32_t>(y), 0) < 0)
            return -1;
    }
    return 0;
}

// The page's source may fail to decode while its rows are written, or the file to take them.
TFailure PageFailure(const QString& source) {
    // The libvips error text is read and then cleared, so it is not reported again with a later
    // failure.
    const QString text = QString::fromUtf8(vips_error_buffer()).trimmed();
    vips_error_clear();
    return TFailure{text.isEmpty() ? QStringLiteral("The TIFF page could not be written")
                                   : PictureFailureText(text, source)};
}
} // namespace

TTiffWriter::~TTiffWriter() {
    if (FTiff)
        TIFFClose(FTiff);
}

TResult<> TTiffWriter::open(int descriptor) {
    // TIFFClose closes the descriptor it was given, so libtiff gets a duplicate and the caller's
    // descriptor stays open.
    const int own = ::dup(descriptor);
    FTiff = own >= 0 ? TIFFFdOpen(own, "output.tif", "w") : nullptr;
    if (!FTiff) {
        if (own >= 0)
            ::close(own);
        return TFailure{QStringLiteral("The TIFF file could not be started")};
    }
    return {};
}

TResult<> TTiffWriter::addPage(const TImageContext& image, const TTiffFormatInfo& info,
                               const TCancelCheck& cancelled) {
    const TPageLayout layout = Layout(image);
    const QByteArray block =
        ExifForOutput(image.Exif, image.Image.width(), image.Image.height(), OutputDpi(image.Dpi));
    // Only the first page can lay its block over the start of the file.
    const TTiffExifDirectories exif =
        FPages == 0 ? WriteLeadingTiffExif(FTiff, block) : WriteAppendedTiffExif(FTiff, block);
    // SetTags runs after the EXIF writer, because the leading writer starts the page's directory
    // and the offsets it returns fill the EXIF and GPS tags.
    SetTags(FTiff, image, layout, info, exif);
    // One packed row: 10 pixels at 1 bit need (10 + 7) / 8 = 2 bytes.
    TScanlines lines{FTiff, layout.Bits,
                     std::vector<uint8_t>((image.Image.width() * layout.Bits + 7) / 8)};
    {
        TVipsCancel guard(image.Image, cancelled);
        if (vips_sink_disc(image.Image.get_image(), WriteRows, &lines) != 0)
            return PageFailure(image.SourcePath);
    }
    if (!TIFFWriteDirectory(FTiff))
        return PageFailure(image.SourcePath);
    ++FPages;
    return {};
}

TResult<> TTiffWriter::close() {
    // FTiff is cleared first so the destructor cannot close the handle a second time; a writer
    // never opened, or already closed, reports failure.
    TIFF* tiff = FTiff;
    FTiff = nullptr;
    const bool flushed = tiff && TIFFFlush(tiff);
    if (tiff)
        TIFFClose(tiff);
    if (!flushed)
        return TFailure{QStringLiteral("The TIFF file could not be written")};
    return {};
}
