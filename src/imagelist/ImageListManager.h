#pragma once

#include "core/BackgroundWork.h"
#include "core/DataRecord.h"
#include "core/Host.h"
#include "imagelist/ImageDownloader.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TImageListModel;

// The operations on the image list: adding files, folders and pictures from the web, removing,
// moving, sorting and turning images. Everything shown or asked goes through the host. Call
// from the thread that owns the list. Adding and downloading run in the background: they
// return at once, and their done call comes on that thread once they have ended.
class TKoImageListManager {
public:
    explicit TKoImageListManager(IKoHost& host);
    // Stops the add or download in progress (Stop).
    ~TKoImageListManager();
    TKoImageListManager(const TKoImageListManager&) = delete;
    TKoImageListManager& operator=(const TKoImageListManager&) = delete;

    TDownloadLimits DownloadLimits;

    // Reads the files, or those of the folder, on a worker; every tick the list takes those
    // read so far. At the end what could not be added is reported, then done runs. Ignored
    // while an add or download runs.
    void AddImages(const TAddImageInfo& info, TImageListModel& view, std::function<void()> done);
    // An add or download is running.
    bool Busy() const { return FAdd || FDownload; }
    // Cancels the add or download in progress and waits for its worker. The files read so
    // far go into the list; nothing is reported and its done call never comes.
    void Stop();
    // The image files of the folder (with those of all its sub-folders when recursive), the
    // files of a folder before those of its sub-folders; empty when the user cancels. Image
    // names that cannot be represented as text, and image names that are no regular file, go
    // to unusable. Runs on the calling thread.
    QStringList ScanFolder(const QString& folder, bool recursive, QStringList* unusable = nullptr);
    bool ImageExists(const QString& path, const TImageListModel& view) const;
    // The selected rows, or all, leave the list, their turns with them.
    void RemoveImages(TRemoveImagesMode mode, TImageListModel& view, const QList<int>& selected);
    void MoveImage(int source, int target, TImageListModel& view);
    void SortImages(TSortMode mode, TSortType type, TImageListModel& view);
    // Saves the pictures behind the addresses into the folder, one after another, then runs
    // done with the paths written. Ignored while an add or download runs.
    void DownloadImages(const QStringList& urls, const QString& folder,
                        std::function<void(const QStringList& saved)> done);
    // Entries whose file is gone leave the list.
    void RemoveMissingImages(TImageListModel& view);
    // Adds the angle (degrees, counter-clockwise) to the turn of each row's picture. With
    // progress: "Rotating...", one step per image, stopping when the user cancels.
    void RotateImages(TImageListModel& view, const QList<int>& rows, float angle,
                      bool showProgress);

    TManagerStatus Status() const { return FStatus; }
    TSortMode SortMode() const { return FSortMode; }
    TSortType SortType() const { return FSortType; }

private:
    struct TAdd;
    struct TDownload;
    // On the worker.
    void ReadFiles(TAdd& add);
    void LoadImages(const QStringList& files, TAdd& add);
    // On the list's thread.
    void DeliverLoaded();
    void FinishAdd();
    void FetchNext();
    void Fetched(const QString& text, const QUrl& url, std::optional<QByteArray> body);
    void Downloaded(const QString& text, const QString& path);
    void FinishDownload();
    bool Cancelled(const TCancelFlag& cancel) const {
        return cancel.Raised() || FHost.isCancelled();
    }

    IKoHost& FHost;
    TSortMode FSortMode = smByName;
    TSortType FSortType = stAscend;
    TManagerStatus FStatus = msIdle;
    bool FStopping = false; // Stop is ending the work: no reports, no done calls
    std::unique_ptr<TAdd> FAdd;
    std::unique_ptr<TDownload> FDownload;
    std::unique_ptr<TImageDownloader> FDownloader;
    TBackgroundWork FWork; // last: its worker is gone before the work's state
};
