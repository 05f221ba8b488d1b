#pragma once

#include "core/Result.h"
#include "core/WatermarkInfo.h"
#include "watermark/OutputWatermark.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <optional>

// A thumbnail that is yet to be drawn: where it goes and what it shows.
struct TPendingThumb {
    QString Path;
    TWatermarkInfo Settings;
};

// Reads the picture of an image watermark; a null picture when it cannot be read.
using TWatermarkPictureLoader = std::function<QImage(const QString& path)>;

// The picture of an image watermark read with Qt's own image readers: a regular file only,
// upright by its EXIF orientation, read at most at the size a thumbnail layer keeps.
QImage ReadThumbWatermarkPicture(const QString& path);

// The picture a thumbnail is drawn on: the background file when it can be read, otherwise a
// white 300 x 300 picture.
QImage TemplateThumbBackground(const QString& defImgPath);

// The settings as a thumbnail of a picture of the given size shows them: the wildcards of the
// text filled in from a sample photograph (samplePath names its file; the date of capture is
// today), and text lines no lower than can be read in the gallery.
TWatermarkInfo ThumbnailSettings(const TWatermarkInfo& settings, QSize picture,
                                 const QString& samplePath);

// Draws the watermarks of the settings on the picture as they would sit on an output
// picture of its size. layers is the caller's own layer list; it is empty again afterwards.
// False when a watermark could not be drawn.
bool DrawTemplateWatermarks(QImage& picture, const TWatermarkInfo& settings,
                            TKoOutputWatermark& layers, const TWatermarkPictureLoader& loader);

// The settings (when given) drawn on the background, as a JPEG file's bytes; none when a
// watermark could not be drawn or the picture encoded. Any thread may draw with layers of its
// own and a loader safe to call there.
std::optional<QByteArray> DrawTemplateThumb(const QString& defImgPath,
                                            const TWatermarkInfo* settings,
                                            TKoOutputWatermark& layers,
                                            const TWatermarkPictureLoader& loader);

// Draws the settings (when given) on the background and saves the result as JPEG in place of
// the file at path. Fails, naming the path and the reason, when the thumbnail could not be
// drawn or written.
TResult<> RenderTemplateThumbFile(const QString& path, const QString& defImgPath,
                                  const TWatermarkInfo* settings, TKoOutputWatermark& layers,
                                  const TWatermarkPictureLoader& loader);
