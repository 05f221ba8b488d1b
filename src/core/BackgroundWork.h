#pragma once

#include "core/Cancel.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <functional>
#include <memory>
#include <optional>

// Work on a few background threads for an object that lives on one thread: the thread that
// made this service, its owner's. Results are queued to this object, so they always arrive on
// the owner's thread. Two kinds of work share the threads:
// - keyed requests (a file name): the service's task runs on a worker for each, the newest
//   request first and a preferred key before every other; a key forgotten meanwhile never
//   delivers, even when its task was in hand;
// - one-off jobs (Run): the job on a worker, then its done call on the owner's thread.
// A worker that asks the user something goes through AskOwner.
class TBackgroundWork : public QObject {
    Q_OBJECT
public:
    // What a worker hands back; it runs on the owner's thread.
    using TDelivery = std::function<void()>;
    // The work for one key, on a worker.
    using TKeyTask = std::function<TDelivery(const QString& key)>;
    using TJob = std::function<void(const TCancelFlag& cancel)>;

    // workerEnds runs on a worker thread each time it runs out of work (the imaging library
    // frees its buffers for that thread there).
    explicit TBackgroundWork(int workers, TKeyTask task = {}, std::function<void()> workerEnds = {},
                             QObject* parent = nullptr);
    // Drops what is queued, releases the questions waiting and waits for the work in hand;
    // nothing more is delivered.
    ~TBackgroundWork() override;
    TBackgroundWork(const TBackgroundWork&) = delete;
    TBackgroundWork& operator=(const TBackgroundWork&) = delete;

    // Queues the key unless it is queued or in hand already.
    void Request(const QString& key);
    // The key, when queued, is served before every other.
    void Prefer(const QString& key);
    // The key is no longer wanted: dropped from the queue; a result in hand is dropped.
    void Forget(const QString& key);
    void ForgetAll();
    // While held no keyed task starts (requests still queue); releasing starts the queue.
    void Hold(bool held);
    // Keys queued that no worker has started on.
    int Pending() const;
    // A worker is busy with keyed tasks.
    bool Busy() const;

    // Runs job on a worker, unless cancel is raised before it starts, then done on the
    // owner's thread, cancelled or not.
    void Run(TJob job, TDelivery done, TCancelFlag cancel = {});
    // Blocks until the work in hand has ended, then delivers here what it handed back.
    void Wait();

    // Runs question on the owner's thread and blocks the calling worker until it has run;
    // false, without waiting any longer, once the service is abandoned. On the owner's thread
    // it runs at once.
    bool AskOwner(const std::function<void()>& question);
    template <typename R> std::optional<R> AskOwner(const std::function<R()>& question) {
        auto answer = std::make_shared<std::optional<R>>();
        if (!AskOwner([question, answer] { *answer = question(); }))
            return std::nullopt;
        return *answer;
    }
    // Questions waiting now, or asked later, are released unanswered.
    void Abandon();
    bool Abandoned() const;

private:
    struct TState;
    void StartWorker();
    void Post(TDelivery delivery);
    void Deliver();

    std::shared_ptr<TState> FState;
    TKeyTask FTask;
    std::function<void()> FWorkerEnds;
    QThreadPool FPool;
};
