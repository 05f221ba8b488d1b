/*
 * Keeps reduced copies for the files around the list's centre and makes them on a single pooled
 * worker. A shared TQueue, guarded by its mutex, holds the waiting paths, the box and limits, and
 * whether the worker runs. Request queues a path and starts a worker only when none is running.
 * The worker takes the newest path, decodes it, and posts Store back to this object's thread,
 * where the result fills the entry if the entry still exists and is not yet ready. Removing
 * entries also drops their queued paths. The destructor stops the queue and waits for the worker.
 */
#include "preview/UnitPreviewmanager.h"

#include <QMetaObject>
#include <QSet>

#include <algorithm>
#include <deque>
#include <mutex>

namespace {
// One decode at a time leaves the other core to the window and the thumbnails.
constexpr int PreviewWorkers = 1;
} // namespace

// Held through a shared_ptr that the worker's closure also keeps.
struct TKoPreviewmanager::TQueue {
    std::mutex Mutex;
    std::deque<QString> Paths;
    QSize Box;
    TDecodeLimits Limits;
    bool Working = false;
    bool Stopping = false;

    // The next file to copy, newest first; empty when the worker should end.
    QString Take() {
        std::lock_guard lock(Mutex);
        // Working is cleared under the same lock as the empty check, so a Request arriving later
        // sees false and starts a new worker; a queued path never waits without one.
        if (Paths.empty() || Stopping) {
            Working = false;
            return {};
        }
        // The back holds the newest request, and Prefer moves a path there.
        QString path = Paths.back();
        Paths.pop_back();
        return path;
    }
};

TKoPreviewmanager::TKoPreviewmanager(QObject* parent)
    : QObject(parent), FQueue(std::make_shared<TQueue>()) {
    FPool.setMaxThreadCount(PreviewWorkers);
    FQueue->Box = FBox;
}

TKoPreviewmanager::~TKoPreviewmanager() {
    {
        std::lock_guard lock(FQueue->Mutex);
        // Stopping makes the next Take return empty, so the worker ends after its current decode,
        // and waitForDone waits for that.
        FQueue->Stopping = true;
        FQueue->Paths.clear();
    }
    FPool.waitForDone();
}

void TKoPreviewmanager::Initialize(QSize box, int front, int back, const TDecodeLimits& limits) {
    FBox = box;
    FFront = front;
    FBack = back;
    FLimits = limits;
    // The worker reads only the queue's copies of box and limits, under this mutex.
    std::lock_guard lock(FQueue->Mutex);
    FQueue->Box = box;
    FQueue->Limits = limits;
}

int TKoPreviewmanager::IndexOfPreview(const QString& fileName) const {
    // Searches from the end, so the last matching entry is found.
    for (int i = Count() - 1; i >= 0; --i)
        if (FEntries[static_cast<size_t>(i)].FileName == fileName)
            return i;
    return -1;
}

bool TKoPreviewmanager::HasPreview(const QString& fileName) const {
    return IndexOfPreview(fileName) >= 0;
}

bool TKoPreviewmanager::CreatePreview(const QString& fileName) {
    if (HasPreview(fileName))
        return false;
    FEntries.push_back({fileName, {}, false});
    Request(fileName);
    // Returns false whether or not an entry was added.
    return false;
}

void TKoPreviewmanager::PreviewCenterChange(int idx, const QStringList& files) {
    const int n = static_cast<int>(files.size());
    // The window is clamped to the list: idx 5, front 10, back 20 and 12 files give rows 0 to 11.
    const int first = std::max(idx - FFront, 0);
    const int last = std::min(idx + FBack, n - 1);
    QSet<QString> kept;
    for (int i = first; i <= last; ++i)
        kept.insert(files[i]);
    // Entries of files that left the list go too, not only those outside the window.
    for (int i = Count() - 1; i >= 0; --i)
        if (!kept.contains(FEntries[static_cast<size_t>(i)].FileName))
            RemovePreview(FEntries[static_cast<size_t>(i)].FileName);
    for (int i = first; i <= last; ++i)
        CreatePreview(files[i]);
}

const TKoPreviewmanager::TEntry& TKoPreviewmanager::GetPreview(const QString& fileName) {
    CreatePreview(fileName);
    // CreatePreview has just ensured the entry exists, so the index is never -1 here.
    const TEntry& entry = FEntries[static_cast<size_t>(IndexOfPreview(fileName))];
    if (!entry.Ready)
        Prefer(fileName);
    return entry;
}

void TKoPreviewmanager::Prefer(const QString& fileName) {
    std::lock_guard lock(FQueue->Mutex);
    const auto queued = std::find(FQueue->Paths.begin(), FQueue->Paths.end(), fileName);
    if (queued == FQueue->Paths.end())
        return;
    FQueue->Paths.erase(queued);
    FQueue->Paths.push_back(fileName);
}

bool TKoPreviewmanager::Busy() const {
    std::lock_guard lock(FQueue->Mutex);
    return FQueue->Working;
}

QSize TKoPreviewmanager::GetImageOriginSize(const QString& fileName) const {
    const int index = IndexOfPreview(fileName);
    // 0 x 0 until the copy is made, and also after it failed, since the failed copy carries an
    // empty OriginalSize.
    return index >= 0 ? FEntries[static_cast<size_t>(index)].Preview.OriginalSize : QSize();
}

void TKoPreviewmanager::RemovePreview(const QString& fileName) {
    const int index = IndexOfPreview(fileName);
    if (index < 0)
        return;
    // If the path is being decoded right now, Store later finds no entry and drops the result.
    FEntries.erase(FEntries.begin() + index);
    std::lock_guard lock(FQueue->Mutex);
    const auto queued = std::find(FQueue->Paths.begin(), FQueue->Paths.end(), fileName);
    if (queued != FQueue->Paths.end())
        FQueue->Paths.erase(queued);
}

void TKoPreviewmanager::RemoveAllPreview() {
    FEntries.clear();
    std::lock_guard lock(FQueue->Mutex);
    FQueue->Paths.clear();
}

int TKoPreviewmanager::Pending() const {
    std::lock_guard lock(FQueue->Mutex);
    return static_cast<int>(FQueue->Paths.size());
}

void TKoPreviewmanager::Request(const QString& fileName) {
    {
        std::lock_guard lock(FQueue->Mutex);
        FQueue->Paths.push_back(fileName);
        // A running worker will reach the new path through Take.
        if (FQueue->Working)
            return;
        FQueue->Working = true;
    }
    StartWorker();
}

void TKoPreviewmanager::StartWorker() {
    FPool.start([this, queue = FQueue] {
        for (QString path = queue->Take(); !path.isEmpty(); path = queue->Take()) {
            QSize box;
            TDecodeLimits limits;
            {
                // Read for each file, so a later Initialize affects the next decode.
                std::lock_guard lock(queue->Mutex);
                box = queue->Box;
                limits = queue->Limits;
            }
            const TPreviewPicture preview = LoadPreviewPicture(path, box, limits);
            QMetaObject::invokeMethod(
                this, [this, path, preview] { Store(path, preview); }, Qt::QueuedConnection);
        }
        // Releases libvips' per-thread data before the pool thread is reused or ends.
        vips_thread_shutdown();
    });
}

void TKoPreviewmanager::Store(const QString& fileName, const TPreviewPicture& preview) {
    const int index = IndexOfPreview(fileName);
    // Left the cache while it was copied: nobody wants it any more.
    if (index < 0)
        return;
    TEntry& entry = FEntries[static_cast<size_t>(index)];
    // A ready entry is never overwritten, for example by a second result for the same file.
    if (entry.Ready)
        return;
    entry.Preview = preview;
    entry.Ready = true;
    Q_EMIT PreviewReady(fileName);
}
