/*
 * Implements the host the engine calls from worker threads. Questions go through Call, which has
 * FWork's owner run the task and wait, falling back when no value comes back. Progress updates go
 * through Post, which runs in place on the GUI thread or queues there in call order. progressStart
 * creates the progress window on first use, and progressFinish hides it and schedules its
 * deletion. FMutex guards the gathered reports and orders the cancel reset against Abandon.
 */
#include "engine/ui/QtHost.h"

#include "engine/ui/ImageExistDlg.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/ProcessDlg.h"
#include "engine/ui/SameNameMessage.h"

#include <QThread>
#include <QWidget>

#include <vips/vips.h>

#include <utility>

// FWork receives vips_thread_shutdown, the libvips call that releases a thread's libvips
// resources.
TQtHost::TQtHost(QWidget* window) : FWindow(window), FWork(1, {}, &vips_thread_shutdown) {}

TQtHost::~TQtHost() {
    // Abandon comes before deleting the progress window, so cancel is already set and pending
    // questions can fall back.
    Abandon();
    delete FProgress;
}

void TQtHost::SetSkinName(const QString& skinName) {
    FSkinName = skinName;
}

template <typename R> R TQtHost::Call(std::function<R()> task, R fallback) {
    // value_or turns an empty result, as when the work is abandoned, into the fallback.
    return FWork.AskOwner<R>(task).value_or(fallback);
}

void TQtHost::Post(std::function<void()> task) {
    // Keeping every widget call on the thread that owns the widgets; from another thread the task
    // is queued to this object's thread.
    if (QThread::currentThread() == thread())
        task();
    else
        QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

TprocessDlg* TQtHost::ProgressDialog() const {
    return FProgress;
}

QWidget* TQtHost::DialogParent() const {
    // The progress window stays on top; a question under it would be out of reach.
    if (FProgress && FProgress->isVisible())
        return FProgress;
    return FWindow;
}

TMsgAnswer TQtHost::ask(TMsgIcon icon, const QString& text, TMsgButtons buttons) {
    // This matches the answer MessageBox gives a box deleted while open, so an abandoned host and
    // a vanished box answer alike.
    const TMsgAnswer cautious = buttons == TMsgButtons::YesNo ? TMsgAnswer::No
                                : buttons == TMsgButtons::Yes ? TMsgAnswer::Yes
                                                              : TMsgAnswer::Ok;
    return Call<TMsgAnswer>(
        [this, icon, text, buttons] { return ShowMessageBox(DialogParent(), icon, text, buttons); },
        cautious);
}

TSameNameReply TQtHost::askSameName(const QString& tip, const QString& path, bool showApplyAll) {
    return Call<TSameNameReply>(
        [this, tip, path, showApplyAll] {
            TSameNameMsgDlg dialog(DialogParent());
            dialog.Initialize(FSkinName, tip, showApplyAll);
            dialog.SetFileName(path);
            dialog.exec();
            return TSameNameReply{dialog.Answer(), dialog.GetApplyToALL()};
        },
        TSameNameReply{});
}

void TQtHost::progressStart(int maximum, const QString& caption) {
    // Reset here, not on the GUI thread, so the caller never reads the last run's cancel.
    {
        std::lock_guard lock(FMutex);
        // Taking Abandoned() instead of false keeps a run started after Abandon cancelled. The
        // lock stops this reset from interleaving with Abandon.
        FCancelled = FWork.Abandoned();
    }
    Post([this, maximum, caption] {
        if (!FProgress) {
            FProgress = new TprocessDlg(FWindow);
            // The cancel of the dialog feeds the atomic flag that isCancelled reads without a
            // lock.
            connect(FProgress, &TprocessDlg::CancelRequested, this, [this] { FCancelled = true; });
        }
        FProgress->InitDialog(maximum, caption, FSkinName);
        FProgress->show();
    });
}

void TQtHost::progressStep(int increment) {
    Post([this, increment] {
        if (FProgress)
            FProgress->ProgressBarStep(increment);
    });
}

void TQtHost::progressSetMaximum(int maximum) {
    Post([this, maximum] {
        if (FProgress)
            FProgress->SetProgressMaxValue(maximum);
    });
}

void TQtHost::progressSetValue(int value) {
    Post([this, value] {
        if (FProgress)
            FProgress->SetProgressValue(value);
    });
}

void TQtHost::progressFinish() {
    Post([this] {
        // Hidden at once: a dialog that opens next must not sit under it.
        if (FProgress) {
            FProgress->hide();
            FProgress->deleteLater();
        }
        // deleteLater leaves deletion to the event loop. Clearing FProgress now makes steps queued
        // after this find no window and do nothing.
        FProgress = nullptr;
    });
}

bool TQtHost::isCancelled() const {
    return FCancelled;
}

void TQtHost::Abandon() {
    std::lock_guard lock(FMutex);
    FCancelled = true;
    FWork.Abandon();
}

void TQtHost::reportImagesNotAdded(const QStringList& existing,
                                   const QList<TNotAddedImage>& invalid) {
    // Call<bool> serves only to run the dialog on the GUI thread and wait; the boolean is ignored.
    Call<bool>(
        [this, existing, invalid] {
            TimageExistDlg dialog(DialogParent());
            dialog.FillFileList(existing, invalid);
            dialog.exec();
            return true;
        },
        true);
}

void TQtHost::report(TMsgIcon icon, const QString& text) {
    {
        std::lock_guard lock(FMutex);
        // While gathering, the text is kept and its icon dropped; otherwise the base class handles
        // it.
        if (FGathering) {
            FReports << text;
            return;
        }
    }
    IKoHost::report(icon, text);
}

void TQtHost::GatherReports() {
    std::lock_guard lock(FMutex);
    FGathering = true;
    FReports.clear();
}

QStringList TQtHost::TakeReports() {
    std::lock_guard lock(FMutex);
    FGathering = false;
    // exchange hands back the reports and empties the list in one step under the lock.
    return std::exchange(FReports, {});
}
