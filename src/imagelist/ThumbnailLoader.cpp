/*
 * Turns a picture path into a small upright QImage for the list, and runs those decodes on
 * background workers. DecodeThumbnail checks the path gate first and sends camera RAW files to
 * their own reader. For any other file it reads the header, checks size and page count against the
 * limits, then has the imaging library shrink the picture while loading it. Both routes pass
 * through 8-bit sRGB into a Qt image. The loader gives each requested path to a TBackgroundWork
 * job that decodes and returns a delivery emitting loaded.
 */
#include "imagelist/ThumbnailLoader.h"

#include "imageio/DecodeGate.h"
#include "imageio/Orientation.h"
#include "imageio/RawThumbnail.h"

#include <QFile>

#include <vips/vips8>

#include <optional>

namespace {
vips::VImage Header(const QByteArray& name) {
    return vips::VImage::new_from_file(
        name.constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
}

// The header alone decides, before a pixel is decoded.
bool WithinLimits(const vips::VImage& header, const TDecodeLimits& limits) {
    // A file whose header has no page count counts as one page; an empty answer from the gate
    // means the size is accepted.
    const int pages =
        header.get_typeof(VIPS_META_N_PAGES) != 0 ? header.get_int(VIPS_META_N_PAGES) : 1;
    return RefusedSize(header.width(), header.height(), pages, limits).isEmpty();
}

// Any picture as 8-bit sRGB, with alpha when it has one.
vips::VImage ToDisplayable(vips::VImage image) {
    if (image.interpretation() != VIPS_INTERPRETATION_sRGB)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    // More than four bands keeps the first four, so ToQImage sees at most RGBA.
    if (image.bands() > 4)
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    return image;
}

QImage ToQImage(const vips::VImage& image) {
    const bool alpha = image.bands() == 4;
    size_t size = 0;
    void* pixels = image.write_to_memory(&size);
    // The view borrows the buffer from write_to_memory without copying it, with rows of width
    // times bands bytes. convertToFormat makes an owned copy in a different format before g_free
    // releases the buffer, so the result never points at freed memory.
    const QImage view(static_cast<const uchar*>(pixels), image.width(), image.height(),
                      image.width() * image.bands(),
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QImage result =
        view.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    g_free(pixels);
    return result;
}
} // namespace

QImage DecodeThumbnail(const QString& path, QSize box, const TDecodeLimits& limits) {
    const QByteArray name = QFile::encodeName(path);
    if (!RefusedPath(path).isEmpty())
        return {};
    // An error thrown by the imaging library while reading the header, shrinking or converting
    // gives a null image instead of reaching the worker.
    try {
        // The imaging library would take the small preview or the undeveloped data of a RAW.
        if (IsCameraRawFile(path)) {
            const std::optional<vips::VImage> raw = DecodeRawThumbnail(path, box, limits);
            return raw ? ToQImage(ToDisplayable(*raw)) : QImage();
        }
        const vips::VImage header = Header(name);
        if (!WithinLimits(header, limits))
            return {};
        const vips::VImage thumbnail =
            vips::VImage::thumbnail(name.constData(), box.width(),
                                    vips::VImage::option()
                                        ->set("height", box.height())
                                        ->set("size", VIPS_SIZE_DOWN)
                                        ->set("no_rotate", Orientation(header) == 1)
                                        ->set("fail_on", VIPS_FAIL_ON_ERROR));
        return ToQImage(ToDisplayable(thumbnail));
    } catch (const vips::VError&) {
        return {};
    }
}

TThumbnailLoader::TThumbnailLoader(int workers, QObject* parent)
    : QObject(parent),
      FWork(
          workers,
          [this](const QString& path) -> TBackgroundWork::TDelivery {
              // The decode runs inside the job on a worker thread; the returned delivery only
              // emits, holding the path and the finished image by value.
              return [this, path, image = DecodeThumbnail(path)] { Q_EMIT loaded(path, image); };
          },
          &vips_thread_shutdown) {}

TThumbnailLoader::~TThumbnailLoader() = default;

void TThumbnailLoader::request(const QString& path) {
    FWork.Request(path);
}

void TThumbnailLoader::forget(const QString& path) {
    FWork.Forget(path);
}

void TThumbnailLoader::forgetAll() {
    FWork.ForgetAll();
}

void TThumbnailLoader::hold(bool held) {
    FWork.Hold(held);
}
