/*
 * Draws template thumbnails. The background file, or a white 300 x 300 square when that file is
 * missing, too large or unreadable, gets the template's watermarks and is encoded as JPEG, either
 * kept as bytes or written to a file. DrawTemplateWatermarks fills the caller's layer list,
 * applies it at origin (0, 0) and empties it again, so one list serves successive renders.
 */
#include "templates/UnitTemplateThumb.h"

#include "core/UnitSaveFile.h"
#include "core/UnitUtility.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointF>

namespace {
constexpr int BlankThumbSide = 300;
constexpr int MaxBackgroundSide = 4096; // a larger background is not what a thumbnail needs
// A watermark picture is read at most this large: the preview's layers keep no more.
constexpr int ThumbPictureBound = 1000;
// Larger headers are refused before any pixel is decoded.
constexpr qint64 MaxWatermarkPixels = 250'000'000;

QImage ReadBackground(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    const QSize size = reader.size();
    // The bound is checked on the header size before any pixel is decoded.
    if (!size.isValid() || size.width() > MaxBackgroundSide || size.height() > MaxBackgroundSide)
        return {};
    return reader.read().convertToFormat(QImage::Format_RGB32);
}
} // namespace

QImage ReadThumbWatermarkPicture(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    // The pixel count is taken in 64 bits, so a header of 50000 x 50000 cannot overflow int.
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxWatermarkPixels)
        return {};
    // Pictures beyond 1000 on a side are decoded straight at the size Fit gives, not at full size.
    if (size.width() > ThumbPictureBound || size.height() > ThumbPictureBound)
        reader.setScaledSize(
            Fit(size.width(), size.height(), ThumbPictureBound, ThumbPictureBound));
    return reader.read();
}

QImage TemplateThumbBackground(const QString& defImgPath) {
    QImage background = ReadBackground(defImgPath);
    if (!background.isNull())
        return background;
    QImage blank(BlankThumbSide, BlankThumbSide, QImage::Format_RGB32);
    blank.fill(Qt::white);
    return blank;
}

bool DrawTemplateWatermarks(QImage& picture, const TWatermarkInfo& settings,
                            TKoOutputWatermark& layers, const TWatermarkPictureLoader& loader) {
    QImage imageWatermark;
    // A picture is read only for an image watermark when a loader is set; otherwise a null picture
    // goes to the layers.
    if (settings.IwmInfo && loader)
        imageWatermark = loader(settings.IwmInfo->ImageFileName);
    layers.CreateWatermarkLayers(settings, imageWatermark);
    // No blank margins: the whole picture is the content area, origin (0, 0).
    const bool drawn = layers.ApplyWatermark(picture, QPointF(0, 0), 0).ok();
    // Emptied whatever the result, so a failed render leaves the list ready for the next.
    layers.RemoveWatermarkLayers();
    return drawn;
}

std::optional<QByteArray> DrawTemplateThumb(const QString& defImgPath,
                                            const TWatermarkInfo* settings,
                                            TKoOutputWatermark& layers,
                                            const TWatermarkPictureLoader& loader) {
    QImage picture = TemplateThumbBackground(defImgPath);
    // Without settings the bare background is encoded.
    if (settings && !DrawTemplateWatermarks(picture, *settings, layers, loader))
        return std::nullopt;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    if (!writer.write(picture))
        return std::nullopt;
    return jpeg;
}

bool RenderTemplateThumbFile(const QString& path, const QString& defImgPath,
                             const TWatermarkInfo* settings, TKoOutputWatermark& layers,
                             const TWatermarkPictureLoader& loader) {
    const std::optional<QByteArray> jpeg = DrawTemplateThumb(defImgPath, settings, layers, loader);
    // The write is skipped when drawing failed.
    return jpeg && WriteFileAtomic(path, *jpeg);
}
