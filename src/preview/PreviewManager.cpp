/*
 * Keeps a cache of decoded preview pictures for the files around a centre row, decoded by one
 * background worker. Each new entry starts unready and is requested from FWork. The worker runs
 * MakeCopy, which reads the box and limits under FSizeMutex and decodes. It returns a delivery
 * that calls Store, which fills the entry and emits PreviewReady. Removing an entry also tells
 * FWork to forget the file.
 */
#include "preview/PreviewManager.h"

#include <QSet>

#include <vips/vips.h>

#include <algorithm>

namespace {
// One decode at a time leaves the other core to the window and the thumbnails.
constexpr int PreviewWorkers = 1;
} // namespace

TKoPreviewmanager::TKoPreviewmanager(QObject* parent)
    : QObject(parent),
      FWork(
          PreviewWorkers, [this](const QString& fileName) { return MakeCopy(fileName); },
          &vips_thread_shutdown) {}

TKoPreviewmanager::~TKoPreviewmanager() = default;

void TKoPreviewmanager::Initialize(QSize box, int front, int back, const TDecodeLimits& limits) {
    FFront = front;
    FBack = back;
    // The box and limits are read by MakeCopy, so they are written under the mutex; FFront and
    // FBack are not.
    std::lock_guard lock(FSizeMutex);
    FBox = box;
    FLimits = limits;
}

int TKoPreviewmanager::IndexOfPreview(const QString& fileName) const {
    // A linear search from the end gives -1 when the file is not cached.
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
    FWork.Request(fileName);
    return false;
}

void TKoPreviewmanager::PreviewCenterChange(int idx, const QStringList& files) {
    const int n = static_cast<int>(files.size());
    // With front 10, back 20 and 100 files, centre 50 keeps rows 40 to 70, and centre 3 keeps rows
    // 0 to 23. An empty list makes last -1, so every entry goes.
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
    // CreatePreview has just made sure an entry exists, so the index is never -1 here.
    const TEntry& entry = FEntries[static_cast<size_t>(IndexOfPreview(fileName))];
    // An entry still unready is handed to FWork.Prefer each time it is asked for.
    if (!entry.Ready)
        FWork.Prefer(fileName);
    return entry;
}

bool TKoPreviewmanager::Busy() const {
    return FWork.Busy();
}

QSize TKoPreviewmanager::GetImageOriginSize(const QString& fileName) const {
    const int index = IndexOfPreview(fileName);
    // A file that is not cached gives an empty QSize.
    return index >= 0 ? FEntries[static_cast<size_t>(index)].Preview.OriginalSize : QSize();
}

void TKoPreviewmanager::RemovePreview(const QString& fileName) {
    const int index = IndexOfPreview(fileName);
    if (index < 0)
        return;
    FEntries.erase(FEntries.begin() + index);
    FWork.Forget(fileName);
}

void TKoPreviewmanager::RemoveAllPreview() {
    FEntries.clear();
    FWork.ForgetAll();
}

int TKoPreviewmanager::Pending() const {
    return FWork.Pending();
}

TBackgroundWork::TDelivery TKoPreviewmanager::MakeCopy(const QString& fileName) {
    QSize box;
    TDecodeLimits limits;
    {
        std::lock_guard lock(FSizeMutex);
        box = FBox;
        limits = FLimits;
    }
    // The decode runs here, in MakeCopy; the returned delivery only stores the result it holds.
    return [this, fileName, preview = LoadPreviewPicture(fileName, box, limits)] {
        Store(fileName, preview);
    };
}

void TKoPreviewmanager::Store(const QString& fileName, const TPreviewPicture& preview) {
    const int index = IndexOfPreview(fileName);
    // Left the cache while it was copied: nobody wants it any more.
    if (index < 0)
        return;
    TEntry& entry = FEntries[static_cast<size_t>(index)];
    // An entry already filled keeps its first result.
    if (entry.Ready)
        return;
    entry.Preview = preview;
    entry.Ready = true;
    Q_EMIT PreviewReady(fileName);
}
