/*
 * Turns a page picture into the bytes, filter and parameters of a PDF image stream. EncodePdfImage
 * picks the route from the compression code: JPEG through libvips, CCITT fax through the TIFF
 * strip codec, run-length through qpdf, LZW through the strip codec, or raw samples. Fax coding is
 * tried only on pages made solely of black and white. Such a page falls back to JPEG when it is
 * not pure black and white or when its fax encoding fails.
 */
#include "imageio/PdfImageStream.h"

#include "imageio/TiffStripCodec.h"
#include "imageio/VipsBlob.h"

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_RunLength.hh>

#include <memory>
#include <vector>

namespace {
QByteArray Bytes(const std::vector<std::uint8_t>& samples) {
    return QByteArray(reinterpret_cast<const char*>(samples.data()),
                      static_cast<int>(samples.size()));
}

bool IsBlackAndWhite(const std::vector<std::uint8_t>& grey) {
    for (const std::uint8_t v : grey)
        if (v != 0 && v != 255)
            return false;
    return true;
}

// 1 = black, eight pixels a byte, rows padded to whole bytes.
std::vector<std::uint8_t> PackBlack(const std::vector<std::uint8_t>& grey, int width, int height) {
    // A 10-pixel row takes 2 bytes, and pixel 9 sets bit 0x40 of the second byte; samples below
    // 128 count as black.
    const int stride = (width + 7) / 8;
    std::vector<std::uint8_t> bits(static_cast<size_t>(stride) * height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (grey[static_cast<size_t>(y) * width + x] < 128)
                bits[static_cast<size_t>(y) * stride + x / 8] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    return bits;
}

QByteArray RunLength(const std::vector<std::uint8_t>& samples) {
    Pl_Buffer buffer("pdf image");
    Pl_RunLength encoder("pdf image", &buffer, Pl_RunLength::a_encode);
    encoder.write(samples.data(), samples.size());
    encoder.finish();
    // qpdf's getBuffer hands over a newly allocated buffer, which the unique_ptr frees.
    std::unique_ptr<Buffer> out(buffer.getBuffer());
    return QByteArray(reinterpret_cast<const char*>(out->getBuffer()),
                      static_cast<int>(out->getSize()));
}

QByteArray Jpeg(const vips::VImage& picture) {
    // Stripping leaves only the pixels in the page's JPEG data.
    return TakeBlob(picture.jpegsave_buffer(
        vips::VImage::option()->set("Q", PdfJpegQuality)->set("strip", true)));
}

// The samples already read, as a picture again: a streamed source cannot be read twice.
QByteArray Jpeg(const std::vector<std::uint8_t>& samples, const TPdfImageStream& stream) {
    // new_from_memory wraps the vector without copying it, so the picture is encoded here while
    // samples still exists. The interpretation follows the one or three components.
    const vips::VImage picture =
        vips::VImage::new_from_memory(const_cast<std::uint8_t*>(samples.data()), samples.size(),
                                      stream.Width, stream.Height, stream.Components,
                                      VIPS_FORMAT_UCHAR)
            .copy(vips::VImage::option()->set("interpretation", stream.Components == 1
                                                                    ? VIPS_INTERPRETATION_B_W
                                                                    : VIPS_INTERPRETATION_sRGB));
    return Jpeg(picture);
}

QString FaxParms(int k, int width, int height) {
    // FaxParms(-1, 100, 50) gives << /K -1 /Columns 100 /Rows 50 /EndOfBlock false >>; a positive
    // K also adds /EndOfLine true.
    return QStringLiteral("<< /K %1 /Columns %2 /Rows %3 /EndOfBlock false%4 >>")
        .arg(k)
        .arg(width)
        .arg(height)
        .arg(k > 0 ? QStringLiteral(" /EndOfLine true") : QString());
}

bool EncodeFax(TPdfImageStream& stream, const std::vector<std::uint8_t>& grey, int code) {
    const bool group4 = code == pcFaxGroup4;
    stream.Data =
        EncodeTiffStrip(PackBlack(grey, stream.Width, stream.Height), stream.Width, stream.Height,
                        1, group4 ? TStripCodec::FaxGroup4 : TStripCodec::FaxGroup3TwoD);
    // An empty strip leaves the bit depth and filter untouched, and the caller falls back to JPEG.
    if (stream.Data.isEmpty())
        return false;
    stream.Bits = 1;
    stream.Filter = QStringLiteral("/CCITTFaxDecode");
    // K of −1 selects pure two-dimensional Group 4 coding; K of 4 selects mixed Group 3 coding.
    stream.DecodeParms = FaxParms(group4 ? -1 : 4, stream.Width, stream.Height);
    return true;
}
} // namespace

TPdfImageStream EncodePdfImage(const vips::VImage& picture, int compression) {
    TPdfImageStream stream;
    stream.Width = picture.width();
    stream.Height = picture.height();
    // A picture with two bands, grey and alpha, counts as one component; one with four bands
    // counts as three.
    stream.Components = picture.bands() >= 3 ? 3 : 1;
    const bool fax = compression == pcFaxGroup4 || compression == pcFaxGroup3;
    // Colour pages go to JPEG straight from the picture, without its samples being read first.
    if (compression == pcJpeg || (fax && stream.Components != 1)) {
        stream.Data = Jpeg(picture);
        stream.Filter = QStringLiteral("/DCTDecode");
        return stream;
    }
    const std::vector<std::uint8_t> samples = PixelSamples(picture);
    if (fax) {
        if (IsBlackAndWhite(samples) && EncodeFax(stream, samples, compression))
            return stream;
        stream.Data = Jpeg(samples, stream);
        stream.Filter = QStringLiteral("/DCTDecode");
        return stream;
    }
    switch (compression) {
    case pcRunLength:
        stream.Data = RunLength(samples);
        stream.Filter = QStringLiteral("/RunLengthDecode");
        break;
    case pcLzw:
        stream.Data = EncodeTiffStrip(samples, stream.Width, stream.Height, stream.Components,
                                      TStripCodec::Lzw);
        stream.Filter = QStringLiteral("/LZWDecode");
        break;
    default:
        stream.Data = Bytes(samples);
        break;
    }
    // Whichever of the three routes gives no bytes ends in an exception.
    if (stream.Data.isEmpty())
        throw vips::VError("The PDF page could not be compressed");
    return stream;
}
