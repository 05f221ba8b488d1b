#pragma once

#include "core/BackgroundWork.h"
#include "imageio/DecodeLimits.h"
#include "preview/PreviewPicture.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>

#include <mutex>
#include <vector>

// The reduced copies of the images around the part of the list in view, keyed by file name.
// Copies are made in the background, newest request first, so that the window never waits
// for a decode; a copy that arrives after its entry left the cache is dropped.
class TKoPreviewmanager : public QObject {
    Q_OBJECT
public:
    struct TEntry {
        QString FileName;
        TPreviewPicture Preview;
        bool Ready = false; // the copy has been made (or failed, with Preview.Error)
    };

    explicit TKoPreviewmanager(QObject* parent = nullptr);
    // Drops what is queued and waits for the copies in progress.
    ~TKoPreviewmanager() override;

    // The box copies are reduced into and the entries kept before and after the centre.
    void Initialize(QSize box, int front, int back, const TDecodeLimits& limits = {});

    // The last entry of that file name, or -1.
    int IndexOfPreview(const QString& fileName) const;
    bool HasPreview(const QString& fileName) const;
    // Adds an entry for the file unless there is one, and asks for its copy; always false.
    bool CreatePreview(const QString& fileName);
    // Keeps the entries from idx - front to idx + back of the list and drops every other one.
    void PreviewCenterChange(int idx, const QStringList& files);
    // The file's entry, made on demand; its copy may still be on its way, and comes next.
    const TEntry& GetPreview(const QString& fileName);
    // The upright size of the source; 0 x 0 until its copy is made or when it cannot be read.
    QSize GetImageOriginSize(const QString& fileName) const;
    void RemovePreview(const QString& fileName);
    void RemoveAllPreview();

    int Count() const { return static_cast<int>(FEntries.size()); }
    // Copies asked for that no worker has started on yet.
    int Pending() const;
    // True while copies are being made.
    bool Busy() const;
    const TEntry& EntryAt(int index) const { return FEntries[static_cast<size_t>(index)]; }

Q_SIGNALS:
    // The copy of that file has been made (or could not be).
    void PreviewReady(const QString& fileName);

private:
    // Made on a worker with the box and limits of the moment.
    TBackgroundWork::TDelivery MakeCopy(const QString& fileName);
    void Store(const QString& fileName, const TPreviewPicture& preview);

    int FFront = 10;
    int FBack = 20;
    std::vector<TEntry> FEntries;
    std::mutex FSizeMutex; // the box and limits, read by the worker
    QSize FBox{800, 800};
    TDecodeLimits FLimits;
    TBackgroundWork FWork; // last: its workers are gone before the rest
};
