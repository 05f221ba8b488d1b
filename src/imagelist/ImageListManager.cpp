/*
 * Runs the image list's long operations: adding files or a folder, and downloading pictures. Each
 * keeps its state in a TAdd or TDownload that exists only while it runs, and Busy refuses a second
 * one while either exists. An add reads headers on FWork's worker and pushes results into a locked
 * queue. A timer on the list's thread drains that queue into the model, and FinishAdd drains the
 * rest and reports. A download fetches one address at a time on the list's thread, checks and
 * saves each body on the worker, and moves on from Downloaded.
 */
#include "imagelist/ImageListManager.h"

#include "core/Result.h"
#include "core/Utility.h"
#include "imageio/DecodeGate.h"
#include "imageio/ImageInfoReader.h"
#include "imageio/ImageLoader.h"
#include "imagelist/DownloadedImage.h"
#include "imagelist/FolderScan.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ImageListSort.h"

#include <QFileInfo>
#include <QSet>
#include <QTimer>

#include <vips/vips.h>

#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {
const QString Analysing = QStringLiteral("Analysing...");
const QString Loading = QStringLiteral("Loading...");
const QString Downloading = QStringLiteral("Downloading...");
const QString Rotating = QStringLiteral("Rotating...");

// Existing means the path was already in the list or came earlier in the same add; Invalid carries
// its reason in Type.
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
    std::vector<TLoaded> takeAll() {
        std::lock_guard lock(FMutex);
        // Swapping the vector out under the lock hands each item over exactly once and holds the
        // mutex only briefly.
        return std::exchange(FItems, {});
    }

private:
    std::mutex FMutex;
    std::vector<TLoaded> FItems;
};

// While files are added, the list takes those read so far this often.
constexpr int DeliverTickMs = 50;

// A picture the conversion will take: its header within the decoding limits, and the facts
// the names and sizes need. A picture beyond the limits says so, with the limit; any other
// refusal is an invalid image.
TResult<TImageInfo> ReadAddable(const QString& path) {
    // The probe uses the default decoding limits. Its message is kept only when IsTooLarge says it
    // names a limit; any other refusal becomes InvalidImage.
    const QString refused = ProbeSource(path, TDecodeLimits{}).Error;
    if (!refused.isEmpty())
        return TFailure{IsTooLarge(refused) ? refused : InvalidImage};
    bool readable = false;
    // A header the probe accepted can still fail to give its info, and that counts as invalid too.
    TImageInfo info = ReadImageInfo(path, &readable);
    if (!readable)
        return TFailure{InvalidImage};
    return info;
}

// The image files of the folder; the names that cannot be used go to unusable.
QStringList ScanFiles(const QString& folder, bool recursive, const TCancelCheck& cancelled,
                      QStringList* unusable) {
    // Unrepresentable and non-regular names are merged into one list, which FinishAdd later
    // reports as invalid images.
    const TFolderScan scan = ScanImageFolder(folder, recursive, cancelled);
    if (unusable)
        *unusable = scan.Unrepresentable + scan.NotRegular;
    return scan.Files;
}

QList<TNotAddedImage> InvalidImages(const QStringList& paths) {
    QList<TNotAddedImage> images;
    for (const QString& path : paths)
        images.push_back({path, InvalidImage});
    return images;
}
} // namespace

struct TKoImageListManager::TAdd {
    TAdd(const TAddImageInfo& info, TImageListModel& view, std::function<void()> done)
        : Info(info), View(view), Done(std::move(done)) {
        // Seen starts as a copy of the list's paths taken on the list's thread, so the worker can
        // check for duplicates without touching the model.
        const QStringList present = view.paths();
        Seen = {present.begin(), present.end()};
    }

    TAddImageInfo Info;
    TImageListModel& View;
    std::function<void()> Done;
    TCancelFlag Cancel;
    QSet<QString> Seen; // the worker's: the paths in the list or read before
    TLoadedQueue Loaded;
    QStringList Unusable; // written by the worker, read once it has ended
    QStringList Existing;
    QList<TNotAddedImage> Invalid;
    QTimer Tick;
};

struct TKoImageListManager::TDownload {
    QStringList Urls;
    QString Folder;
    std::function<void(const QStringList&)> Done;
    TCancelFlag Cancel;
    int Next = 0;
    QStringList Saved;
    QStringList Failed;
};

TKoImageListManager::TKoImageListManager(IKoHost& host)
    : FHost(host), FWork(1, {}, &vips_thread_shutdown) {}

TKoImageListManager::~TKoImageListManager() {
    Stop();
}

void TKoImageListManager::AddImages(const TAddImageInfo& info, TImageListModel& view,
                                    std::function<void()> done) {
    // A request made while busy is dropped without calling done.
    if (Busy())
        return;
    FAdd = std::make_unique<TAdd>(info, view, std::move(done));
    FStatus = msLoad;
    // The maximum starts at the file count; for a folder add, ReadFiles resets it to the scan's
    // count.
    FHost.progressStart(static_cast<int>(info.ImageFiles.size()), Analysing);
    // The list grows while the rest is still read, so it shows at once.
    QObject::connect(&FAdd->Tick, &QTimer::timeout, &FAdd->Tick, [this] { DeliverLoaded(); });
    FAdd->Tick.start(DeliverTickMs);
    // The worker gets a raw pointer to the TAdd. FAdd is released only in FinishAdd, the
    // completion callable.
    FWork.Run([this, add = FAdd.get()](const TCancelFlag&) { ReadFiles(*add); },
              [this] { FinishAdd(); }, FAdd->Cancel);
}

void TKoImageListManager::ReadFiles(TAdd& add) {
    QStringList files = add.Info.ImageFiles;
    // For a folder add, ImageFiles is replaced by the scan, which checks both the add's flag and
    // the host's cancel between folders.
    if (add.Info.Mode == mdAddFolder) {
        files = ScanFiles(
            add.Info.Dir, add.Info.Recursive, [&] { return Cancelled(add.Cancel); }, &add.Unusable);
        FHost.progressSetMaximum(static_cast<int>(files.size()));
    }
    // The Analysing phase ends even when nothing is left to load; an empty list skips the Loading
    // phase entirely.
    FHost.progressFinish();
    if (files.isEmpty())
        return;
    FHost.progressStart(static_cast<int>(files.size()), Loading);
    LoadImages(files, add);
    FHost.progressFinish();
}

void TKoImageListManager::LoadImages(const QStringList& files, TAdd& add) {
    for (const QString& path : files) {
        if (Cancelled(add.Cancel))
            break;
        // Paths already listed or repeated within this add are queued as Existing and not read
        // again.
        if (add.Seen.contains(path)) {
            add.Loaded.push({path, TLoadOutcome::Existing, {}, {}});
            continue;
        }
        add.Seen.insert(path);
        TResult<TImageInfo> info = ReadAddable(path);
        if (!info.ok()) {
            add.Loaded.push({path, TLoadOutcome::Invalid, {}, info.error()});
            continue;
        }
        add.Loaded.push({path, TLoadOutcome::Added, std::move(info.value()), {}});
        // Only added images advance the progress; Existing and Invalid items take no step.
        FHost.progressStep(1);
    }
}

void TKoImageListManager::DeliverLoaded() {
    TAdd& add = *FAdd;
    std::vector<TImageListEntry> added;
    // Runs on every tick and once more from FinishAdd, so nothing pushed by the worker is left
    // behind.
    for (TLoaded& item : add.Loaded.takeAll()) {
        if (item.Outcome == TLoadOutcome::Invalid)
            add.Invalid.push_back({item.Path, item.Type});
        else if (item.Outcome == TLoadOutcome::Existing || add.View.contains(item.Path))
            add.Existing << item.Path;
        else
            added.push_back({item.Path, FileNameOfPath(item.Path), item.Info, 0});
    }
    // A single append per tick, so the model signals one insertion for the whole batch.
    add.View.append(std::move(added));
}

void TKoImageListManager::FinishAdd() {
    // The tick stops before the final drain, so no later tick reaches FAdd after it is released.
    FAdd->Tick.stop();
    DeliverLoaded();
    FStatus = msIdle;
    // Also when the job was cancelled before it started.
    FHost.progressFinish();
    // Moved out before reports and done, so Busy is already false when done runs and may start
    // another operation.
    const std::unique_ptr<TAdd> add = std::move(FAdd);
    // Under Stop, the images delivered so far stay in the list, but nothing is reported and done
    // is not called.
    if (FStopping)
        return;
    // Names that could not be used are reported as invalid images, after those rejected while
    // loading.
    add->Invalid << InvalidImages(add->Unusable);
    if (!add->Existing.isEmpty() || !add->Invalid.isEmpty())
        FHost.reportImagesNotAdded(add->Existing, add->Invalid);
    if (add->Done)
        add->Done();
}

void TKoImageListManager::Stop() {
    if (!Busy())
        return;
    // Set before waiting, so completion callables that run inside Wait skip their reports and done
    // calls.
    FStopping = true;
    if (FAdd)
        FAdd->Cancel.Raise();
    if (FDownload)
        FDownload->Cancel.Raise();
    // Runs here what the worker hands back: the add's end, or the save of a download.
    FWork.Wait();
    // A fetch was in flight: it is dropped with the download.
    if (FDownload) {
        // Dropping the fetch means its done call, Fetched, never comes, so FinishDownload releases
        // the download state here, quietly because FStopping is still set.
        FDownloader->cancel();
        FinishDownload();
    }
    FStopping = false;
}

QStringList TKoImageListManager::ScanFolder(const QString& folder, bool recursive,
                                            QStringList* unusable) {
    // Unlike an add's scan, this one checks only the host's cancel.
    return ScanFiles(
        folder, recursive, [this] { return FHost.isCancelled(); }, unusable);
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
    // The model applies the order only when it has one entry per row.
    view.reorder(SortedImageOrder(view.paths(), mode, type));
}

void TKoImageListManager::DownloadImages(const QStringList& urls, const QString& folder,
                                         std::function<void(const QStringList& saved)> done) {
    if (Busy())
        return;
    const QString dir = IncludeTrailingSlash(folder);
    // A missing folder is created. If that fails, done runs at once with no paths and no download
    // starts.
    if (!QFileInfo(dir).isDir() && !ForceFolders(dir)) {
        done({});
        return;
    }
    FDownload.reset(new TDownload{urls, dir, std::move(done), {}, 0, {}, {}});
    // Replaced here, never while one of its replies is answering.
    FDownloader = std::make_unique<TImageDownloader>(DownloadLimits);
    FHost.progressStart(static_cast<int>(urls.size()), Downloading);
    FetchNext();
}

void TKoImageListManager::FetchNext() {
    TDownload& download = *FDownload;
    // Called after each address; it ends the download when the addresses run out or a cancel is
    // seen.
    if (download.Next >= download.Urls.size() || Cancelled(download.Cancel)) {
        FinishDownload();
        return;
    }
    // The text as given is kept for the failure report; the trimmed URL, parsed in tolerant mode,
    // is what gets fetched.
    const QString text = download.Urls[download.Next++];
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    FDownloader->fetch(
        url, [this, cancel = download.Cancel] { return Cancelled(cancel); },
        [this, text, url](std::optional<QByteArray> body) { Fetched(text, url, std::move(body)); });
}

// The picture is checked and written on the worker; the next address waits for it.
void TKoImageListManager::Fetched(const QString& text, const QUrl& url,
                                  std::optional<QByteArray> body) {
    // A cancel seen here ends the download without recording this address as saved or failed.
    if (Cancelled(FDownload->Cancel)) {
        FinishDownload();
        return;
    }
    // No body means the address failed.
    if (!body) {
        Downloaded(text, QString());
        return;
    }
    // Shared between the worker callable, which writes the path, and the completion, which reads
    // it. It stays empty when the bytes do not decode as an image or when DownloadFileName gives
    // no extension.
    auto path = std::make_shared<QString>();
    FWork.Run(
        [path, body = std::move(*body), url, folder = FDownload->Folder](const TCancelFlag&) {
            const std::optional<QString> decodedExt = DecodedImageExtension(body);
            if (!decodedExt)
                return;
            const TDownloadName name = DownloadFileName(url, *decodedExt);
            if (!name.Ext.isEmpty())
                *path = SaveDownloadedImage(body, folder, name);
        },
        [this, text, path] { Downloaded(text, *path); });
}

void TKoImageListManager::Downloaded(const QString& text, const QString& path) {
    // An empty path counts the address as failed. Either way, one progress step and the next
    // address follow.
    if (path.isEmpty())
        FDownload->Failed << text;
    else
        FDownload->Saved << path;
    FHost.progressStep(1);
    FetchNext();
}

void TKoImageListManager::FinishDownload() {
    // Moved out first, so Busy is false by the time done runs.
    const std::unique_ptr<TDownload> download = std::move(FDownload);
    FHost.progressFinish();
    // Under Stop, the failures go unreported and done is not called.
    if (FStopping)
        return;
    if (!download->Failed.isEmpty())
        FHost.reportImagesNotAdded({}, InvalidImages(download->Failed));
    download->Done(download->Saved);
}

void TKoImageListManager::RemoveMissingImages(TImageListModel& view) {
    QList<int> missing;
    // Rows are collected from the bottom up; removeImages sorts and groups them itself.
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
        // Rows out of range are skipped without a progress step.
        if (row < 0 || row >= view.count())
            continue;
        view.rotate(row, angle);
        // Without progress the host's cancel is never checked, so every valid row is turned.
        if (!showProgress)
            continue;
        FHost.progressStep(1);
        if (FHost.isCancelled())
            break;
    }
    if (showProgress)
        FHost.progressFinish();
}
