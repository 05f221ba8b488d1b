#pragma once

#include "imagelist/ImageListManager.h"
#include "imagelist/ImageListModel.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>

#include <functional>

// Runs the events until the condition holds; false when it never does.
inline bool SpinUntil(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(120000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// The list's adds and downloads end in the background; these run the events until they have.
inline bool WaitForListWork(const TKoImageListManager& manager) {
    return SpinUntil([&manager] { return !manager.Busy(); });
}

inline void AddAndWait(TKoImageListManager& manager, const TAddImageInfo& info,
                       TImageListModel& model) {
    manager.AddImages(info, model, {});
    WaitForListWork(manager);
}

inline QStringList DownloadAndWait(TKoImageListManager& manager, const QStringList& urls,
                                   const QString& folder) {
    QStringList saved;
    manager.DownloadImages(urls, folder, [&saved](const QStringList& paths) { saved = paths; });
    WaitForListWork(manager);
    return saved;
}
