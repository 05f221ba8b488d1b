#pragma once

#include "core/BackgroundWork.h"
#include "imageio/DecodeLimits.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

// Thumbnails are decoded to fit this box, large enough to stay sharp when the list turns them.
inline constexpr QSize ThumbnailBox{112, 112};

// The upright thumbnail of a picture, decoded with shrink-on-load; a null image when the decode
// gate refuses the path or the picture (all its pages count, as in a conversion) or its pixels
// cannot be read.
QImage DecodeThumbnail(const QString& path, QSize box = ThumbnailBox,
                       const TDecodeLimits& limits = {});

// Decodes thumbnails on a few background threads. The newest request is served first, so the
// images on screen come before those scrolled past. Results arrive on the loader's thread.
class TThumbnailLoader : public QObject {
    Q_OBJECT
public:
    static constexpr int DefaultWorkers = 2; // decodes at once

    explicit TThumbnailLoader(int workers = DefaultWorkers, QObject* parent = nullptr);
    // Drops what is queued and waits for the decodes in progress.
    ~TThumbnailLoader() override;

    void request(const QString& path);
    // The path is no longer wanted: dropped from the queue; a decode in progress is ignored.
    void forget(const QString& path);
    void forgetAll();
    // While held, no new decode starts (requests still queue): the selected picture's preview
    // then has the cores to itself. Releasing starts the queue again.
    void hold(bool held);

Q_SIGNALS:
    // image is null when the picture could not be read.
    void loaded(const QString& path, const QImage& image);

private:
    TBackgroundWork FWork;
};
