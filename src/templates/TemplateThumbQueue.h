#pragma once

#include "core/BackgroundWork.h"
#include "templates/TemplateThumb.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <functional>
#include <vector>

// Draws thumbnails on a worker, one after another in the order given, so that the window that
// waits for them stays responsive. Each result arrives on the queue's thread as Drawn; nothing
// is written here.
class TTemplateThumbQueue : public QObject {
    Q_OBJECT
public:
    // loader is called on the worker; workerEnds there once it has drawn what it had.
    TTemplateThumbQueue(QString defImgPath, TWatermarkPictureLoader loader,
                        std::vector<TPendingThumb> thumbs, std::function<void()> workerEnds = {});
    // Stops after the thumbnail in hand; its result and those not drawn never arrive.
    ~TTemplateThumbQueue() override;
    TTemplateThumbQueue(const TTemplateThumbQueue&) = delete;
    TTemplateThumbQueue& operator=(const TTemplateThumbQueue&) = delete;

Q_SIGNALS:
    // jpeg is empty when the thumbnail could not be drawn.
    void Drawn(const QString& path, const QByteArray& jpeg);

private:
    TBackgroundWork::TDelivery Draw(const QString& path);

    const QString FDefImgPath;
    const TWatermarkPictureLoader FLoader;
    QHash<QString, TWatermarkInfo> FSettings; // read by the worker, never changed
    TBackgroundWork FWork;                    // last: its worker is gone before the rest
};
