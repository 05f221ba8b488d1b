/*
 * Encodes a picture as JPEG bytes with libvips, then adds the metadata. The picture first gets its
 * output resolution and optional libjpeg-style smoothing, then is saved with the job's quality,
 * Huffman and progressive settings. The EXIF is rebuilt for the output size and DPI. When that
 * EXIF calls for a thumbnail, one is made by decoding the encoded JPEG shrunk to fit 160 pixels,
 * and EmbedJpegMetadata joins the JPEG, EXIF, IPTC and thumbnail.
 */
#include "imageio/JpegWriter.h"

#include "imageio/ExifData.h"
#include "imageio/OutputResolution.h"
#include "imageio/VipsBlob.h"

namespace {
constexpr int ThumbnailSize = 160;
constexpr int ThumbnailQuality = 75;
// libjpeg's smoothing factor is in 1/1024 per neighbour, within TJpgFormatInfo::SmoothRange.
constexpr double SmoothingUnit = 1024.0;

// libjpeg's input smoothing: every sample keeps 1 - 8 s of itself and takes s of each of
// its eight neighbours, s = factor / 1024.
vips::VImage Smooth(const vips::VImage& picture, int factor) {
    // Factor 64 gives s = 0.0625 and a centre weight of 0.5, and the nine weights always sum to 1,
    // so flat areas keep their value.
    const double s = TJpgFormatInfo::SmoothRange.Clamp(factor) / SmoothingUnit;
    const double c = 1 - 8 * s;
    const vips::VImage mask = vips::VImage::new_matrixv(3, 3, s, s, s, s, c, s, s, s, s);
    return picture.conv(mask, vips::VImage::option()->set("precision", VIPS_PRECISION_FLOAT))
        .cast(VIPS_FORMAT_UCHAR);
}

// Made from the encoded picture, shrunk while it is decoded.
QByteArray Thumbnail(const QByteArray& jpeg) {
    // The blob wraps the JPEG bytes with no free function, so `jpeg` must outlive it. It is
    // unreferenced on both the error and the success path.
    VipsBlob* blob = vips_blob_new(nullptr, jpeg.constData(), jpeg.size());
    QByteArray thumbnail;
    try {
        // Width and height of 160 fit the thumbnail inside a 160×160 box with its aspect kept;
        // strip keeps metadata out of the thumbnail.
        thumbnail = TakeBlob(
            vips::VImage::thumbnail_buffer(blob, ThumbnailSize,
                                           vips::VImage::option()->set("height", ThumbnailSize))
                .jpegsave_buffer(
                    vips::VImage::option()->set("Q", ThumbnailQuality)->set("strip", true)));
    } catch (const vips::VError&) {
        vips_area_unref(VIPS_AREA(blob));
        throw;
    }
    vips_area_unref(VIPS_AREA(blob));
    return thumbnail;
}
} // namespace

QByteArray EncodeJpeg(const TImageContext& image, const TJpgFormatInfo& info) {
    vips::VImage picture = WithOutputResolution(image.Image, image.Dpi);
    if (info.Smooth > 0)
        picture = Smooth(picture, info.Smooth);
    const QByteArray jpeg =
        TakeBlob(picture.jpegsave_buffer(vips::VImage::option()
                                             ->set("Q", EncoderJpegQuality(info.Quality))
                                             ->set("optimize_coding", info.OptimalHuffman)
                                             ->set("interlace", info.Progressive)));
    // The EXIF describes the picture as saved, after smoothing, at its output size and DPI.
    const QByteArray exif =
        ExifForOutput(image.Exif, picture.width(), picture.height(), OutputDpi(image.Dpi));
    // The thumbnail is encoded only when the rebuilt EXIF has room for one.
    const QByteArray thumbnail = HasThumbnail(exif) ? Thumbnail(jpeg) : QByteArray();
    return EmbedJpegMetadata(jpeg, exif, image.Iptc, thumbnail);
}
