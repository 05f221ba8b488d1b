/*
 * Decodes thumbnails with libvips on a thread pool and hands them back to the loader's own thread.
 * Requests go into a queue that the loader and its pool tasks share through a shared pointer. Each
 * task takes the newest path, decodes it and posts the result back with a queued call. The result
 * is emitted as loaded only if the path is still wanted. RAW files take their own decoding path,
 * and every other picture is checked against the limits from its header before any pixels are
 * decoded.
 */
#include "imagelist/UnitThumbnailLoader.h"

#include "imageio/UnitDecodeGate.h"
#include "imageio/UnitOrientation.h"
#include "imageio/UnitRawThumbnail.h"

#include <QFile>
#include <QMetaObject>
#include <QSet>

#include <vips/vips8>

#include <algorithm>
#include <deque>
#include <mutex>
#include <optional>

namespace {
// Sequential access lets libvips stream the file top to bottom. Only the header is read until
// pixels are asked for.
vips::VImage Header(const QByteArray& name) {
    return vips::VImage::new_from_file(
        name.constData(), vips::VImage::option()->set("access", VIPS_ACCESS_SEQUENTIAL));
}

// The header alone decides, before a pixel is decoded.
bool WithinLimits(const vips::VImage& header, const TDecodeLimits& limits) {
    // A picture without page metadata counts as one page. A 10-frame 800×600 animation passes 800,
    // 600 and 10. An empty refusal text means the size is allowed.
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
    if (image.bands() > 4)
        image = image.extract_band(0, vips::VImage::option()->set("n", 4));
    return image;
}

// write_to_memory copies the pixels into a packed buffer, with a stride of width×bands: a
// 200-pixel-wide RGB image has 600 bytes per line. The QImage only wraps that buffer, and
// convertToFormat makes the deep copy, so the buffer may be freed only after the conversion.
QImage ToQImage(const vips::VImage& image) {
    const bool alpha = image.bands() == 4;
    size_t size = 0;
    void* pixels = image.write_to_memory(&size);
    const QImage view(static_cast<const uchar*>(pixels), image.width(), image.height(),
                      image.width() * image.bands(),
                      alpha ? QImage::Format_RGBA8888 : QImage::Format_RGB888);
    QImage result =
        view.convertToFormat(alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    g_free(pixels);
    return result;
}
} // namespace

// Returns a null image when the path is refused, the header exceeds the limits or libvips throws;
// the caller cannot tell these cases apart.
QImage DecodeThumbnail(const QString& path, QSize box, const TDecodeLimits& limits) {
    const QByteArray name = QFile::encodeName(path);
    if (!RefusedPath(path).isEmpty())
        return {};
    try {
        // The imaging library would take the small preview or the undeveloped data of a RAW.
        if (IsCameraRawFile(path)) {
            const std::optional<vips::VImage> raw = DecodeRawThumbnail(path, box, limits);
            return raw ? ToQImage(ToDisplayable(*raw)) : QImage();
        }
        const vips::VImage header = Header(name);
        if (!WithinLimits(header, limits))
            return {};
        // The file is opened again by name for the shrink. VIPS_SIZE_DOWN never enlarges, so a
        // 100×80 picture in a 200×200 box stays 100×80. The orientation tag is applied unless it
        // is 1. With fail_on error, decoding errors throw and end up in the catch below.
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

// Mutex guards every field. Wanted also holds paths being decoded, so a repeated request is
// ignored until the result arrives or the path is forgotten. Workers counts pool tasks started and
// not yet ended.
struct TThumbnailLoader::TQueue {
    std::mutex Mutex;
    std::deque<QString> Paths;
    QSet<QString> Wanted; // queued or being decoded
    int Workers = 0;
    int MaxWorkers = 1;
    bool Stopping = false;
    bool Held = false;

    // The next path to decode, newest first; empty when the worker should end.
    QString take() {
        std::lock_guard lock(Mutex);
        if (Paths.empty() || Stopping || Held) {
            --Workers;
            return {};
        }
        // Newest first: the request made last is decoded next.
        QString path = Paths.back();
        Paths.pop_back();
        return path;
    }
};

TThumbnailLoader::TThumbnailLoader(int workers, QObject* parent)
    : QObject(parent), FQueue(std::make_shared<TQueue>()) {
    // Zero or negative counts become one worker.
    FQueue->MaxWorkers = std::max(1, workers);
    FPool.setMaxThreadCount(FQueue->MaxWorkers);
}

// Stopping and the emptied queue end each worker at its next take. waitForDone blocks until every
// pool task has returned.
TThumbnailLoader::~TThumbnailLoader() {
    {
        std::lock_guard lock(FQueue->Mutex);
        FQueue->Stopping = true;
        FQueue->Paths.clear();
    }
    FPool.waitForDone();
}

// A new worker is counted under the lock and started outside it. None is started while held or
// while all slots are busy; a running worker picks the path up.
void TThumbnailLoader::request(const QString& path) {
    {
        std::lock_guard lock(FQueue->Mutex);
        if (FQueue->Wanted.contains(path))
            return;
        FQueue->Wanted.insert(path);
        FQueue->Paths.push_back(path);
        if (FQueue->Held || FQueue->Workers >= FQueue->MaxWorkers)
            return;
        ++FQueue->Workers;
    }
    startWorker();
}

// A path already being decoded is not in Paths. Its result is dropped on arrival because Wanted no
// longer holds it.
void TThumbnailLoader::forget(const QString& path) {
    std::lock_guard lock(FQueue->Mutex);
    if (!FQueue->Wanted.remove(path))
        return;
    const auto queued = std::find(FQueue->Paths.begin(), FQueue->Paths.end(), path);
    if (queued != FQueue->Paths.end())
        FQueue->Paths.erase(queued);
}

void TThumbnailLoader::forgetAll() {
    std::lock_guard lock(FQueue->Mutex);
    FQueue->Wanted.clear();
    FQueue->Paths.clear();
}

// Releasing starts as many workers as there are free slots and queued paths. With 4 slots, 1
// running and 2 queued, it starts 2.
void TThumbnailLoader::hold(bool held) {
    int starts = 0;
    {
        std::lock_guard lock(FQueue->Mutex);
        FQueue->Held = held;
        if (held)
            return;
        starts =
            std::min(FQueue->MaxWorkers - FQueue->Workers, static_cast<int>(FQueue->Paths.size()));
        FQueue->Workers += std::max(0, starts);
    }
    for (int i = 0; i < starts; ++i)
        startWorker();
}

void TThumbnailLoader::startWorker() {
    // The task keeps its own copy of the queue pointer. vips_thread_shutdown releases libvips'
    // per-thread state before the pool thread goes idle.
    FPool.start([this, queue = FQueue] {
        for (QString path = queue->take(); !path.isEmpty(); path = queue->take()) {
            const QImage image = DecodeThumbnail(path);
            QMetaObject::invokeMethod(
                this,
                [this, queue, path, image] {
                    {
                        std::lock_guard lock(queue->Mutex);
                        // Forgotten while it was decoded: nobody wants it any more.
                        if (!queue->Wanted.remove(path))
                            return;
                    }
                    Q_EMIT loaded(path, image);
                },
                Qt::QueuedConnection);
        }
        vips_thread_shutdown();
    });
}
