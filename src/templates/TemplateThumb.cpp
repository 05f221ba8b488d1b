/*
 * Draws the gallery thumbnail of a template. The background file, or a white square when that file
 * cannot be read, gets the template's watermarks and is encoded as JPEG bytes, which
 * RenderTemplateThumbFile then writes to a file. Before drawing, ThumbnailSettings fills the text
 * wildcards from a sample photograph and raises the text scale so the lines stay legible at
 * thumbnail size. DrawTemplateWatermarks fills the caller's layer list, applies it and empties it
 * again, so one list can serve one render after another.
 */
#include "templates/TemplateThumb.h"

#include "core/SaveFile.h"
#include "core/Utility.h"
#include "rename/PicInfoManager.h"

#include <QBuffer>
#include <QDateTime>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QPointF>

#include <algorithm>

namespace {
constexpr int BlankThumbSide = 300;
constexpr int MaxBackgroundSide = 4096; // a larger background is not what a thumbnail needs
// A watermark picture is read at most this large: the preview's layers keep no more.
constexpr int ThumbPictureBound = 1000;
// Larger headers are refused before any pixel is decoded.
constexpr qint64 MaxWatermarkPixels = 250'000'000;

// A line of text on a thumbnail is at least this share of its shorter side.
constexpr double ReadableLineShare = 1.0 / 14;

// What a camera writes into a photograph it takes today.
TImageInfo SamplePhoto() {
    TImageInfo sample;
    sample.OriginalWidth = 6000;
    sample.OriginalHeight = 4000;
    sample.DpiX = sample.DpiY = 300;
    sample.EXIF_Model = QStringLiteral("Camera");
    sample.EXIF_Software = QStringLiteral("Firmware 1.0");
    sample.EXIF_ExposureTime = 1.0 / 250;
    sample.EXIF_FNumber = 5.6;
    sample.EXIF_FocalLength = 50;
    // Only the date comes from the clock, so a date wildcard shows today in the colon-separated
    // EXIF form.
    sample.EXIF_DateTimeOriginal =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy:MM:dd HH:mm:ss"));
    return sample;
}

// The scale at which a line of the text is as high as can be read, when it is lower.
float ReadableTextScale(const TWatermarkInfo& settings, QSize picture) {
    // Builds a text-only layer set with no image watermark and places it on the thumbnail's size
    // to measure how high the text is drawn. Example: a 300 x 300 picture gives a readable line of
    // 300 / 14 ≈ 21.4. Two lines drawn 20 high give lineHeight 10, so the scale is multiplied by
    // about 2.14, capped at ScaleRange.Max.
    const TTextWatermarkInfo& text = *settings.TwmInfo;
    TKoOutputWatermark layers;
    layers.CreateWatermarkLayers({text, std::nullopt}, QImage());
    const TKoLayerManager placed = layers.PlaceLayers(picture, QPointF(0, 0), 0);
    const int index = layers.TextLayerIndex();
    // Without a placed text layer there is nothing to measure, so the template's own scale stands.
    if (index < 0 || index >= placed.Count())
        return text.Scale;
    const double lines = std::max<qsizetype>(1, text.TextInfo.Text.size());
    const double lineHeight = placed.LayerObjectAt(index)->Layer()->DrawnHeight() / lines;
    const double readable = std::min(picture.width(), picture.height()) * ReadableLineShare;
    // An empty text counts as one line. A text already readable, or drawn with no height, keeps
    // its own scale.
    if (lineHeight <= 0 || lineHeight >= readable)
        return text.Scale;
    return std::min(static_cast<float>(text.Scale * readable / lineHeight),
                    TTextWatermarkInfo::ScaleRange.Max);
}

QImage ReadBackground(const QString& path) {
    if (!QFileInfo(path).isFile())
        return {};
    QImageReader reader(path);
    const QSize size = reader.size();
    // The size is checked on the header alone, before any pixel is read. A background beyond the
    // bound counts as unreadable, so the white square is used instead.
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
    // The product is taken in 64 bits, so a header such as 50000 x 50000 cannot overflow int.
    if (!size.isValid() || qint64(size.width()) * size.height() > MaxWatermarkPixels)
        return {};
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

TWatermarkInfo ThumbnailSettings(const TWatermarkInfo& settings, QSize picture,
                                 const QString& samplePath) {
    // Works on a copy, so the stored template keeps its wildcards and scale. Without a text
    // watermark the copy is returned unchanged.
    TWatermarkInfo shown = settings;
    if (!shown.TwmInfo)
        return shown;
    TTextInfo& text = shown.TwmInfo->TextInfo;
    const TImageInfo sample = SamplePhoto();
    TKoPictureInfoManager wildcards;
    text.Text = wildcards.ReplaceWildcardByList(text.Text, &sample, nullptr, nullptr, samplePath);
    // Measured after the wildcards are filled, so the layer holds the text as it will be drawn.
    shown.TwmInfo->Scale = ReadableTextScale(shown, picture);
    return shown;
}

bool DrawTemplateWatermarks(QImage& picture, const TWatermarkInfo& settings,
                            TKoOutputWatermark& layers, const TWatermarkPictureLoader& loader) {
    QImage imageWatermark;
    if (settings.IwmInfo && loader)
        imageWatermark = loader(settings.IwmInfo->ImageFileName);
    layers.CreateWatermarkLayers(settings, imageWatermark);
    // No blank margins: the whole picture is the content area, origin (0, 0).
    const bool drawn = layers.ApplyWatermark(picture, QPointF(0, 0), 0).ok();
    // Removed whatever ApplyWatermark returned, so the caller's list is empty again even after a
    // failure.
    layers.RemoveWatermarkLayers();
    return drawn;
}

std::optional<QByteArray> DrawTemplateThumb(const QString& defImgPath,
                                            const TWatermarkInfo* settings,
                                            TKoOutputWatermark& layers,
                                            const TWatermarkPictureLoader& loader) {
    QImage picture = TemplateThumbBackground(defImgPath);
    if (settings &&
        !DrawTemplateWatermarks(picture, ThumbnailSettings(*settings, picture.size(), defImgPath),
                                layers, loader))
        return std::nullopt;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpg");
    if (!writer.write(picture))
        return std::nullopt;
    return jpeg;
}

TResult<> RenderTemplateThumbFile(const QString& path, const QString& defImgPath,
                                  const TWatermarkInfo* settings, TKoOutputWatermark& layers,
                                  const TWatermarkPictureLoader& loader) {
    const std::optional<QByteArray> jpeg = DrawTemplateThumb(defImgPath, settings, layers, loader);
    // A drawing failure names the path; a write failure passes on WriteFileAtomic's own result.
    if (!jpeg)
        return TFailure{QStringLiteral("the thumbnail \"%1\" could not be drawn").arg(path)};
    return WriteFileAtomic(path, *jpeg);
}
