/*
 * Develops a camera RAW file into an 8-bit sRGB vips image with its EXIF. LoadCameraRaw reads the
 * whole file into memory and lets LibRaw parse the header. It asks the decode gate about the
 * stated size, then unpacks, demosaics and copies LibRaw's bitmap into vips before freeing it. The
 * cancel check reaches LibRaw through the progress callback.
 */
#include "imageio/RawLoader.h"

#include "imageio/DecodeGate.h"
#include "imageio/ExifData.h"
#include "imageio/FailureText.h"

#include <QFile>

#include <libraw/libraw.h>

#include <memory>

namespace {
// LibRaw's demosaic codes: 3 is AHD, the best of the built-in ones.
constexpr int HighQualityDemosaic = 3;

// LibRaw calls this while it works, passing the pointer given at registration; a non-zero answer
// makes LibRaw stop and return an error code.
int OnProgress(void* data, LibRaw_progress, int, int) {
    const auto* cancelled = static_cast<const TCancelCheck*>(data);
    return (*cancelled && (*cancelled)()) ? 1 : 0;
}

TFailure RawError(int code) {
    return {QString::fromLatin1(libraw_strerror(code))};
}

vips::VImage ToVips(const libraw_processed_image_t& picture) {
    VipsImage* image =
        vips_image_new_from_memory_copy(picture.data, picture.data_size, picture.width,
                                        picture.height, picture.colors, VIPS_FORMAT_UCHAR);
    if (!image)
        throw vips::VError();
    return vips::VImage(image).copy(
        vips::VImage::option()->set("interpretation", VIPS_INTERPRETATION_sRGB));
}
} // namespace

bool IsCameraRaw(const QString& path) {
    auto raw = std::make_unique<LibRaw>();
    return raw->open_file(QFile::encodeName(path).constData()) == LIBRAW_SUCCESS;
}

TResult<TRawPicture> LoadCameraRaw(const QString& path, const TDecodeLimits& limits,
                                   const TCancelCheck& cancelled) {
    if (const QString refused = RefusedPath(path); !refused.isEmpty())
        return TFailure{refused};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return TFailure{file.errorString()};
    const QByteArray bytes = file.readAll();
    auto raw = std::make_unique<LibRaw>();
    raw->imgdata.params.use_camera_wb = 1;
    raw->imgdata.params.user_qual = HighQualityDemosaic;
    raw->imgdata.params.output_bps = 8;
    raw->set_progress_handler(OnProgress, const_cast<TCancelCheck*>(&cancelled));
    // bytes is declared before raw, so the buffer LibRaw reads from outlives it; the same bytes
    // later feed the EXIF reader.
    int code = raw->open_buffer(const_cast<char*>(bytes.constData()), bytes.size());
    if (code != LIBRAW_SUCCESS)
        return RawError(code);
    // Checked once the header is parsed but before unpack, the costly step.
    if (const QString refused =
            RefusedSize(raw->imgdata.sizes.width, raw->imgdata.sizes.height, 1, limits);
        !refused.isEmpty())
        return TFailure{refused};
    if ((code = raw->unpack()) != LIBRAW_SUCCESS || (code = raw->dcraw_process()) != LIBRAW_SUCCESS)
        return RawError(code);
    libraw_processed_image_t* picture = raw->dcraw_make_mem_image(&code);
    if (!picture)
        return RawError(code);
    TRawPicture out;
    try {
        out.Image = ToVips(*picture);
    } catch (const vips::VError& error) {
        // The bitmap is freed on this path and on the success path alike.
        LibRaw::dcraw_clear_mem(picture);
        return TFailure{FailureText(error, QStringLiteral("The picture could not be developed"))};
    }
    LibRaw::dcraw_clear_mem(picture);
    out.Exif = ExifFromRawFile(bytes);
    return out;
}
