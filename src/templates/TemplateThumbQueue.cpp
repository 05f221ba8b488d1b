/*
 * Hands each pending thumbnail's path to a background worker. The worker draws it with
 * DrawTemplateThumb and returns a delivery that emits Drawn with the JPEG bytes, which are empty
 * on failure.
 */
#include "templates/TemplateThumbQueue.h"

#include <algorithm>
#include <utility>

TTemplateThumbQueue::TTemplateThumbQueue(QString defImgPath, TWatermarkPictureLoader loader,
                                         std::vector<TPendingThumb> thumbs,
                                         std::function<void()> workerEnds)
    : FDefImgPath(std::move(defImgPath)), FLoader(std::move(loader)),
      FWork(
          1, [this](const QString& path) { return Draw(path); }, std::move(workerEnds)) {
    // All settings are stored before the first request, so the worker only ever reads the hash.
    for (const TPendingThumb& thumb : thumbs)
        FSettings.insert(thumb.Path, thumb.Settings);
    // The newest request is served first.
    std::reverse(thumbs.begin(), thumbs.end());
    for (const TPendingThumb& thumb : thumbs)
        FWork.Request(thumb.Path);
}

TTemplateThumbQueue::~TTemplateThumbQueue() = default;

TBackgroundWork::TDelivery TTemplateThumbQueue::Draw(const QString& path) {
    // A fresh layer list for each drawing keeps the thumbnails' layers apart.
    TKoOutputWatermark layers;
    const TWatermarkInfo settings = FSettings.value(path);
    QByteArray jpeg =
        DrawTemplateThumb(FDefImgPath, &settings, layers, FLoader).value_or(QByteArray());
    return [this, path, jpeg = std::move(jpeg)] { Q_EMIT Drawn(path, jpeg); };
}
