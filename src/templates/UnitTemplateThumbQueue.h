#pragma once

#include "templates/UnitTemplateThumb.h"

#include <QByteArray>
#include <QObject>
#include <QString>

#include <atomic>
#include <thread>
#include <vector>

// Draws thumbnails on a thread of its own, one after another, so that the window that waits
// for them stays responsive. Each result arrives on the queue's thread as Drawn; nothing is
// written here.
class TTemplateThumbQueue : public QObject {
    Q_OBJECT
public:
    // loader is called on the queue's own thread.
    TTemplateThumbQueue(QString defImgPath, TWatermarkPictureLoader loader,
                        std::vector<TPendingThumb> thumbs);
    // Stops after the thumbnail in hand; its result and those not drawn never arrive.
    ~TTemplateThumbQueue() override;
    TTemplateThumbQueue(const TTemplateThumbQueue&) = delete;
    TTemplateThumbQueue& operator=(const TTemplateThumbQueue&) = delete;

Q_SIGNALS:
    // jpeg is empty when the thumbnail could not be drawn.
    void Drawn(const QString& path, const QByteArray& jpeg);

private:
    void Run(const QString& defImgPath, const TWatermarkPictureLoader& loader,
             const std::vector<TPendingThumb>& thumbs);

    std::atomic<bool> FStop{false};
    std::thread FWorker;
};
