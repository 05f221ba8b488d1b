/*
 * Produces a small upright picture of a camera RAW file that fits a box. DecodeRawThumbnail opens
 * the file with LibRaw and first tries the camera's embedded preview: a JPEG is decoded reduced,
 * an 8-bit bitmap is copied, and either is then turned by LibRaw's flip. Otherwise it develops the
 * raw data at half size, which LibRaw already turns upright. The decode gate checks the path
 * first, and each picture's stated size before it is unpacked.
 */
#include "imageio/RawThumbnail.h"

#include "imageio/DecodeGate.h"
#include "imageio/RawLoader.h"

#include <QFile>

#include <libraw/libraw.h>

#include <cstring>
#include <memory>

namespace {
// LibRaw's flip codes: how the stored picture is turned to stand upright.
constexpr int FlipHalfTurn = 3;
// A counter-clockwise quarter turn is a clockwise turn of 270 degrees, hence D270 below.
constexpr int FlipCounterClockwise = 5;
constexpr int FlipClockwise = 6;

// Frees LibRaw's memory image through the library's own call, so every early return releases it.
struct TMemImageDeleter {
    void operator()(libraw_processed_image_t* image) const { LibRaw::dcraw_clear_mem(image); }
};
using TMemImage = std::unique_ptr<libraw_processed_image_t, TMemImageDeleter>;

bool WithinLimits(qint64 width, qint64 height, const TDecodeLimits& limits) {
    return width > 0 && height > 0 && RefusedSize(width, height, 1, limits).isEmpty();
}

vips::VImage Upright(const vips::VImage& image, int flip) {
    switch (flip) {
    case FlipHalfTurn:
        return image.rot(VIPS_ANGLE_D180);
    case FlipCounterClockwise:
        return image.rot(VIPS_ANGLE_D270);
    case FlipClockwise:
        return image.rot(VIPS_ANGLE_D90);
    default:
        return image;
    }
}

// The width goes to thumbnail_image itself; VIPS_SIZE_DOWN only shrinks, so a picture smaller than
// the box keeps its size.
vips::VOption* BoxOptions(QSize box) {
    return vips::VImage::option()
        ->set("height", box.height())
        ->set("size", VIPS_SIZE_DOWN)
        ->set("fail_on", VIPS_FAIL_ON_ERROR);
}

// An 8-bit picture in LibRaw's memory, copied out of it and fitted into the box.
std::optional<vips::VImage> FromBitmap(const libraw_processed_image_t& picture, QSize box) {
    // Other layouts, such as 16-bit data, give nothing, and the preview path gives up.
    if (picture.bits != 8 || (picture.colors != 1 && picture.colors != 3))
        return std::nullopt;
    VipsImage* image =
        vips_image_new_from_memory_copy(picture.data, picture.data_size, picture.width,
                                        picture.height, picture.colors, VIPS_FORMAT_UCHAR);
    if (!image)
        throw vips::VError();
    const VipsInterpretation space =
        picture.colors == 1 ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    return vips::VImage(image)
        .copy(vips::VImage::option()->set("interpretation", space))
        .thumbnail_image(box.width(), BoxOptions(box));
}

struct TBlobDeleter {
    void operator()(VipsBlob* blob) const { vips_area_unref(VIPS_AREA(blob)); }
};

// The JPEG is decoded reduced, from a copy that outlives LibRaw's; the camera's turn is
// applied afterwards from LibRaw's flip.
std::optional<vips::VImage> FromJpeg(const libraw_processed_image_t& picture, QSize box) {
    // copy_memory makes vips decode the JPEG now, while the blob is held. no_rotate keeps vips
    // from applying the JPEG's own orientation, so the turn is not applied twice.
    const std::unique_ptr<VipsBlob, TBlobDeleter> blob(
        vips_blob_copy(picture.data, picture.data_size));
    return vips::VImage::thumbnail_buffer(blob.get(), box.width(),
                                          BoxOptions(box)->set("no_rotate", true))
        .copy_memory();
}

std::optional<vips::VImage> EmbeddedPreview(LibRaw& raw, QSize box, const TDecodeLimits& limits) {
    const libraw_thumbnail_t& preview = raw.imgdata.thumbnail;
    // The preview's stated size is checked before unpack_thumb reads it.
    if (!WithinLimits(preview.twidth, preview.theight, limits) ||
        raw.unpack_thumb() != LIBRAW_SUCCESS)
        return std::nullopt;
    int code = 0;
    const TMemImage picture(raw.dcraw_make_mem_thumb(&code));
    if (!picture)
        return std::nullopt;
    const std::optional<vips::VImage> thumbnail =
        picture->type == LIBRAW_IMAGE_JPEG ? FromJpeg(*picture, box) : FromBitmap(*picture, box);
    if (!thumbnail)
        return std::nullopt;
    return Upright(*thumbnail, raw.imgdata.sizes.flip);
}

// The developed picture is upright already.
std::optional<vips::VImage> HalfSizeDevelop(LibRaw& raw, QSize box, const TDecodeLimits& limits) {
    if (!WithinLimits(raw.imgdata.sizes.width, raw.imgdata.sizes.height, limits))
        return std::nullopt;
    // half_size halves each side, so a 6000 by 4000 sensor gives 3000 by 2000, while the gate
    // above judged the full size.
    raw.imgdata.params.half_size = 1;
    raw.imgdata.params.use_camera_wb = 1;
    raw.imgdata.params.output_bps = 8;
    if (raw.unpack() != LIBRAW_SUCCESS || raw.dcraw_process() != LIBRAW_SUCCESS)
        return std::nullopt;
    int code = 0;
    const TMemImage picture(raw.dcraw_make_mem_image(&code));
    return picture ? FromBitmap(*picture, box) : std::nullopt;
}
} // namespace

bool IsCameraRawFile(const QString& path) {
    // A file vips cannot name leaves an error in vips's error buffer, cleared here.
    const char* loader = vips_foreign_find_load(QFile::encodeName(path).constData());
    if (!loader)
        vips_error_clear();
    // Only files vips reads as TIFF, through ImageMagick, or not at all are opened by LibRaw.
    const bool mayBeRaw = !loader || std::strcmp(loader, "VipsForeignLoadTiffFile") == 0 ||
                          std::strcmp(loader, "VipsForeignLoadMagickFile") == 0;
    return mayBeRaw && IsCameraRaw(path);
}

std::optional<vips::VImage> DecodeRawThumbnail(const QString& path, QSize box,
                                               const TDecodeLimits& limits) {
    if (!RefusedPath(path).isEmpty())
        return std::nullopt;
    auto raw = std::make_unique<LibRaw>();
    if (raw->open_file(QFile::encodeName(path).constData()) != LIBRAW_SUCCESS)
        return std::nullopt;
    if (std::optional<vips::VImage> preview = EmbeddedPreview(*raw, box, limits))
        return preview;
    return HalfSizeDevelop(*raw, box, limits);
}
