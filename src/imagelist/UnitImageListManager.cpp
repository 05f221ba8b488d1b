/*
 * Carries out the list commands for a host that shows progress and reports refused files: adding
 * files or a folder, removing, moving, sorting, downloading and rotating. Adding reads files on a
 * background thread through RunInBackground while the calling thread moves finished results into
 * the model on each tick, so the list grows during the load. Downloads fetch each address in turn
 * and keep only bodies whose picture type can be found. Rotation changes nothing but the model's
 * turn for each row.
 */
#include "imagelist/UnitImageListManager.h"

#include "core/UnitResult.h"
#include "core/UnitUtility.h"
#include "imageio/UnitDecodeGate.h"
#include "imageio/UnitImageInfoReader.h"
#include "imageio/UnitImageLoader.h"
#include "imagelist/UnitBackgroundWork.h"
#include "imagelist/UnitDownloadedImage.h"
#include "imagelist/UnitFolderScan.h"
#include "imagelist/UnitImageListModel.h"
#include "imagelist/UnitImageListSort.h"

#include <QFileInfo>
#include <QSet>

#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {
const QString Analysing = QStringLiteral("Analysing...");
const QString Loading = QStringLiteral("Loading...");
const QString Downloading = QStringLiteral("Downloading...");
const QString Rotating = QStringLiteral("Rotating...");

// Existing covers a path already in the list or met earlier in the same batch; Invalid carries its
// reason in Type.
enum class TLoadOutcome { Added, Existing, Invalid };

const QString InvalidImage = QStringLiteral("Invalid image");

struct TLoaded {
    QString Path;
    TLoadOutcome Outcome = TLoadOutcome::Invalid;
    TImageInfo Info;
    QString Type; // why an invalid file is left out
};

// Files read in the background, handed over to the list's thread in their order.
class TLoadedQueue {
public:
    void push(TLoaded item) {
        std::lock_guard lock(FMutex);
        FItems.push_back(std::move(item));
    }
    // The worker pushes and the tick drains; exchange hands over the whole vector, so the lock is
    // held only for the swap.
    std::vector<TLoaded> takeAll() {
        std::lock_guard lock(FMutex);
        return std::exchange(FItems, {});
    }

private:
    std::mutex FMutex;
    std::vector<TLoaded> FItems;
};

// Clears a flag when the scope ends, however it ends.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& flag) : FFlag(flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
};

// A picture the conversion will take: its header within the decoding limits, and the facts
// the names and sizes need. A picture beyond the limits says so, with the limit; any other
// refusal is an invalid image.
TResult<TImageInfo> ReadAddable(const QString& path) {
    // A non-empty error from the probe is a refusal. Too-large messages stay as they are, so the
    // user sees the limit; every other refusal reads as Invalid image.
    const QString refused = ProbeSource(path, TDecodeLimits{}).Error;
    if (!refused.isEmpty())
        return TFailure{IsTooLarge(refused) ? refused : InvalidImage};
    bool readable = false;
    TImageInfo info = ReadImageInfo(path, &readable);
    if (!readable)
        return TFailure{InvalidImage};
    return info;
}

QList<TNotAddedImage> InvalidImages(const QStringList& paths) {
    QList<TNotAddedImage> images;
    for (const QString& path : paths)
        images.push_back({path, InvalidImage});
    return images;
}
} // namespace

TKoImageListManager::TKoImageListManager(IKoHost& host) : FHost(host) {}

void TKoImageListManager::AddImages(const TAddImageInfo& info, TImageListModel& view) {
    // Events keep running during the load, so a second call arriving then is ignored; the guard
    // clears the flag on every return path.
    if (FAdding)
        return;
    const TFlagGuard adding(FAdding);
    FHost.progressStart(static_cast<int>(info.ImageFiles.size()), Analysing);
    QStringList files = info.ImageFiles;
    QStringList unusable;
    if (info.Mode == mdAddFolder) {
        // In folder mode the scanned files replace ImageFiles, and the progress maximum becomes
        // the number found.
        files = ScanFolder(info.Dir, info.Recursive, &unusable);
        FHost.progressSetMaximum(static_cast<int>(files.size()));
    }
    FHost.progressFinish();

    QStringList existing;
    QList<TNotAddedImage> invalid;
    if (!files.isEmpty()) {
        FHost.progressStart(static_cast<int>(files.size()), Loading);
        FStatus = msLoad;
        invalid = LoadImages(files, view, existing);
        FStatus = msIdle;
        FHost.progressFinish();
    }
    // Files the folder scan found but could not use are reported as invalid alongside the failed
    // reads.
    invalid << InvalidImages(unusable);
    if (!existing.isEmpty() || !invalid.isEmpty())
        FHost.reportImagesNotAdded(existing, invalid);
}

QList<TNotAddedImage> TKoImageListManager::LoadImages(const QStringList& files,
                                                      TImageListModel& view,
                                                      QStringList& existing) {
    QList<TNotAddedImage> invalid;
    TLoadedQueue queue;
    const QStringList present = view.paths();
    // seen starts with the list's paths and is read and written only by the worker, so a path
    // given twice is read once and its second copy is Existing.
    QSet<QString> seen(present.begin(), present.end());
    // The list grows while the rest is still read, so it shows at once.
    const auto deliver = [&] {
        std::vector<TImageListEntry> added;
        for (TLoaded& item : queue.takeAll()) {
            if (item.Outcome == TLoadOutcome::Invalid)
                invalid.push_back({item.Path, item.Type});
            else if (item.Outcome == TLoadOutcome::Existing || view.contains(item.Path))
                existing << item.Path;
            else
                added.push_back({item.Path, FileNameOfPath(item.Path), item.Info, 0});
        }
        view.append(std::move(added));
    };
    RunInBackground(
        [&] {
            for (const QString& path : files) {
                // A cancel stops at the next file; results already queued are still delivered by
                // the final tick.
                if (Cancelled())
                    break;
                if (seen.contains(path)) {
                    queue.push({path, TLoadOutcome::Existing, {}, {}});
                    continue;
                }
                seen.insert(path);
                TResult<TImageInfo> info = ReadAddable(path);
                if (!info.ok()) {
                    queue.push({path, TLoadOutcome::Invalid, {}, info.error()});
                    continue;
                }
                queue.push({path, TLoadOutcome::Added, std::move(info.value()), {}});
                // Only files that will be added advance the progress; existing and invalid ones do
                // not.
                FHost.progressStep(1);
            }
        },
        deliver);
    return invalid;
}

QStringList TKoImageListManager::ScanFolder(const QString& folder, bool recursive,
                                            QStringList* unusable) {
    TFolderScan scan;
    RunInBackground(
        [&] { scan = ScanImageFolder(folder, recursive, [this] { return Cancelled(); }); });
    if (unusable)
        *unusable = scan.Unrepresentable + scan.NotRegular;
    return scan.Files;
}

bool TKoImageListManager::ImageExists(const QString& path, const TImageListModel& view) const {
    return view.contains(path);
}

void TKoImageListManager::RemoveImages(TRemoveImagesMode mode, TImageListModel& view,
                                       const QList<int>& selected) {
    if (mode == mdRemoveAll)
        view.clear();
    else
        view.removeImages(selected);
}

void TKoImageListManager::MoveImage(int source, int target, TImageListModel& view) {
    view.moveImage(source, target);
}

void TKoImageListManager::SortImages(TSortMode mode, TSortType type, TImageListModel& view) {
    FSortMode = mode;
    FSortType = type;
    // reorder takes SortedImageOrder's list of old rows; the mode and direction are kept in the
    // fields.
    view.reorder(SortedImageOrder(view.paths(), mode, type));
}

QStringList TKoImageListManager::DownloadImages(const QStringList& urls, const QString& folder) {
    QStringList saved;
    const QString dir = IncludeTrailingSlash(folder);
    // A missing folder is created; if that fails, nothing is downloaded and no progress is shown.
    if (!QFileInfo(dir).isDir() && !ForceFolders(dir))
        return saved;
    FHost.progressStart(static_cast<int>(urls.size()), Downloading);
    TImageDownloader downloader(DownloadLimits);
    QStringList failed;
    for (const QString& text : urls) {
        const QUrl url(text.trimmed(), QUrl::TolerantMode);
        const std::optional<QByteArray> body =
            downloader.fetch(url, [this] { return Cancelled(); });
        // Cancellation is checked straight after the fetch, so a cancelled download is neither
        // saved nor reported as failed.
        if (Cancelled())
            break;
        const QString path = body ? SaveDownload(*body, url, dir) : QString();
        if (path.isEmpty())
            failed << text;
        else
            saved << path;
        FHost.progressStep(1);
        if (Cancelled())
            break;
    }
    FHost.progressFinish();
    if (!failed.isEmpty())
        FHost.reportImagesNotAdded({}, InvalidImages(failed));
    return saved;
}

QString TKoImageListManager::SaveDownload(const QByteArray& body, const QUrl& url,
                                          const QString& folder) {
    QString path;
    // Finding the picture type of the body runs off the calling thread. A body with no recognised
    // type, or a name without an extension, leaves path empty and counts as failed.
    RunInBackground([&] {
        const std::optional<QString> decodedExt = DecodedImageExtension(body);
        if (!decodedExt)
            return;
        const TDownloadName name = DownloadFileName(url, *decodedExt);
        if (!name.Ext.isEmpty())
            path = SaveDownloadedImage(body, folder, name);
    });
    return path;
}

void TKoImageListManager::RemoveMissingImages(TImageListModel& view) {
    QList<int> missing;
    // Rows are collected from last to first, so the list passed to removeImages is in descending
    // order.
    for (int row = view.count() - 1; row >= 0; --row) {
        if (!QFileInfo::exists(view.path(row)))
            missing << row;
    }
    view.removeImages(missing);
}

void TKoImageListManager::RotateImages(TImageListModel& view, const QList<int>& rows, float angle,
                                       bool showProgress) {
    if (showProgress)
        FHost.progressStart(static_cast<int>(rows.size()), Rotating);
    for (const int row : rows) {
        // Rows outside the list are skipped without a progress step.
        if (row < 0 || row >= view.count())
            continue;
        view.rotate(row, angle);
        // Without progress, cancellation is not checked, so every valid row turns.
        if (!showProgress)
            continue;
        FHost.progressStep(1);
        if (Cancelled())
            break;
    }
    if (showProgress)
        FHost.progressFinish();
}
