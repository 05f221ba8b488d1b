/*
 * Starts a thread in the constructor that draws each pending thumbnail in turn and queues a Drawn
 * signal back to the object's thread. The destructor sets FStop and joins the thread, so the
 * thread is gone before the object is.
 */
#include "templates/UnitTemplateThumbQueue.h"

#include <QMetaObject>

TTemplateThumbQueue::TTemplateThumbQueue(QString defImgPath, TWatermarkPictureLoader loader,
                                         std::vector<TPendingThumb> thumbs)
    : FWorker([this, defImgPath = std::move(defImgPath), loader = std::move(loader),
               thumbs = std::move(thumbs)] { Run(defImgPath, loader, thumbs); }) {}

TTemplateThumbQueue::~TTemplateThumbQueue() {
    FStop = true;
    FWorker.join();
}

void TTemplateThumbQueue::Run(const QString& defImgPath, const TWatermarkPictureLoader& loader,
                              const std::vector<TPendingThumb>& thumbs) {
    TKoOutputWatermark layers;
    for (const TPendingThumb& thumb : thumbs) {
        // Checked only before each thumbnail, so the destructor waits for the one in hand to
        // finish.
        if (FStop)
            break;
        const QByteArray jpeg =
            DrawTemplateThumb(defImgPath, &thumb.Settings, layers, loader).value_or(QByteArray());
        // Queued to this object: once it is gone, the call is dropped.
        QMetaObject::invokeMethod(
            this, [this, path = thumb.Path, jpeg] { Q_EMIT Drawn(path, jpeg); },
            Qt::QueuedConnection);
    }
}
