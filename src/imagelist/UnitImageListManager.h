#pragma once

#include "core/UnitDataRecord.h"
#include "core/UnitHost.h"
#include "imagelist/UnitImageDownloader.h"

#include <QList>
#include <QString>
#include <QStringList>

class TImageListModel;

// The operations on the image list: adding files, folders and pictures from the web, removing,
// moving, sorting and turning images. Everything shown or asked goes through the host. Call
// from the thread that owns the list; slow work runs in the background meanwhile.
class TKoImageListManager {
public:
    explicit TKoImageListManager(IKoHost& host);

    TDownloadLimits DownloadLimits;

    void AddImages(const TAddImageInfo& info, TImageListModel& view);
    // The image files of the folder (with those of all its sub-folders when recursive), the
    // files of a folder before those of its sub-folders; empty when the user cancels. Image
    // names that cannot be represented as text, and image names that are no regular file, go
    // to unusable.
    QStringList ScanFolder(const QString& folder, bool recursive, QStringList* unusable = nullptr);
    bool ImageExists(const QString& path, const TImageListModel& view) const;
    // The selected rows, or all, leave the list, their turns with them.
    void RemoveImages(TRemoveImagesMode mode, TImageListModel& view, const QList<int>& selected);
    void MoveImage(int source, int target, TImageListModel& view);
    void SortImages(TSortMode mode, TSortType type, TImageListModel& view);
    // Saves the pictures behind the addresses into the folder; returns the paths written.
    QStringList DownloadImages(const QStringList& urls, const QString& folder);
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
    QList<TNotAddedImage> LoadImages(const QStringList& files, TImageListModel& view,
                                     QStringList& existing);
    QString SaveDownload(const QByteArray& body, const QUrl& url, const QString& folder);
    bool Cancelled() const { return FHost.isCancelled(); }

    IKoHost& FHost;
    TSortMode FSortMode = smByName;
    TSortType FSortType = stAscend;
    TManagerStatus FStatus = msIdle;
    bool FAdding = false; // an add is running; the events it lets through may not start another
};
