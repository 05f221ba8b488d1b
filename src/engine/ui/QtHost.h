#pragma once

#include "core/BackgroundWork.h"
#include "core/Host.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>

class QWidget;
class TprocessDlg;

// The engine's host in the window: message boxes, the same-name dialog and the progress
// window. It lives on the GUI thread; a call from another thread is carried over to it, and a
// question blocks its caller until the user answers (through Work(), whose workers are the
// ones that ask). isCancelled() is a plain atomic read.
class TQtHost : public QObject, public IKoHost {
    Q_OBJECT
public:
    explicit TQtHost(QWidget* window);
    ~TQtHost() override;
    TQtHost(const TQtHost&) = delete;
    TQtHost& operator=(const TQtHost&) = delete;

    void SetSkinName(const QString& skinName);

    TMsgAnswer ask(TMsgIcon icon, const QString& text, TMsgButtons buttons) override;
    TSameNameReply askSameName(const QString& tip, const QString& path, bool showApplyAll) override;
    void progressStart(int maximum, const QString& caption) override;
    void progressStep(int increment) override;
    void progressSetMaximum(int maximum) override;
    void progressSetValue(int value) override;
    void progressFinish() override;
    bool isCancelled() const override;
    void reportImagesNotAdded(const QStringList& existing,
                              const QList<TNotAddedImage>& invalid) override;
    // Shown at once, unless reports are being gathered.
    void report(TMsgIcon icon, const QString& text) override;

    // From now on reports are kept instead of shown, so that a run can list them once.
    void GatherReports();
    // The reports kept since GatherReports, in order; later reports are shown again.
    QStringList TakeReports();

    // Stops the work in progress: isCancelled() turns true, and questions still waiting for
    // the GUI thread, or asked later, get their cautious answer (No, Cancel) at once.
    void Abandon();

    // The open progress window, if any.
    TprocessDlg* ProgressDialog() const;

    // The background work whose questions come here: a conversion runs on it.
    TBackgroundWork& Work() { return FWork; }

private:
    // Runs on the GUI thread and waits for it; the fallback when the host is abandoned.
    template <typename R> R Call(std::function<R()> task, R fallback);
    // Runs on the GUI thread without waiting, in the order of the calls.
    void Post(std::function<void()> task);
    QWidget* DialogParent() const;

    QPointer<QWidget> FWindow;
    QPointer<TprocessDlg> FProgress;
    QString FSkinName;
    std::atomic<bool> FCancelled{false};
    std::mutex FMutex;
    bool FGathering = false; // guarded by FMutex
    QStringList FReports;    // guarded by FMutex
    TBackgroundWork FWork;
};
