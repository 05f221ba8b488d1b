/*
 * Runs keyed tasks and one-off jobs on a thread pool and hands their results back to the owner's
 * thread. Request records a ticket per key in Wanted and queues it, then starts a worker if a slot
 * is free. Each worker loops on Take, runs the task unlocked and posts a closure that delivers
 * only if Claim still finds its ticket. Post gathers deliveries in Ready and queues a Deliver call
 * on this object. AskOwner blocks a worker on the Answered condition until the owner's thread has
 * run its question or the service is abandoned.
 */
#include "core/BackgroundWork.h"

#include <QHash>
#include <QMetaObject>
#include <QThread>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

// Every field is used under Mutex; the state is shared by pointer so queued closures keep their
// own hold on it.
struct TBackgroundWork::TState {
    struct TItem {
        QString Key;
        quint64 Ticket = 0;
    };

    mutable std::mutex Mutex;
    std::condition_variable Answered;
    std::deque<TItem> Queue;        // oldest first
    QHash<QString, quint64> Wanted; // queued or in hand: the ticket that may deliver
    QString Preferred;              // served next when queued
    std::vector<TDelivery> Ready;   // handed back, waiting for the owner's thread
    quint64 LastTicket = 0;
    // Worker loops started or about to start; raised by Request and Hold before StartWorker,
    // lowered by Take when a loop ends.
    int Workers = 0;
    int MaxWorkers = 1;
    bool Held = false;
    bool Stopping = false;
    bool Abandoned = false;

    // The next key to work on; nothing when the worker should end.
    std::optional<TItem> Take() {
        std::lock_guard lock(Mutex);
        // The count drops under the same lock that emptied the queue, so a concurrent Request sees
        // the free slot and starts a new worker.
        if (Queue.empty() || Stopping || Held) {
            --Workers;
            return std::nullopt;
        }
        // Newest first: with a, b, c queued c is taken, unless a is preferred. Preferred is
        // cleared either way, so one Prefer steers at most one pick.
        auto next = std::prev(Queue.end());
        if (!Preferred.isEmpty()) {
            const auto preferred = std::find_if(Queue.begin(), Queue.end(), [&](const TItem& item) {
                return item.Key == Preferred;
            });
            if (preferred != Queue.end())
                next = preferred;
            Preferred.clear();
        }
        // Copied before the erase, which invalidates next.
        TItem item = *next;
        Queue.erase(next);
        return item;
    }

    // The result of that ticket is still wanted; it is then no longer queued or in hand.
    bool Claim(const TItem& item) {
        std::lock_guard lock(Mutex);
        const auto wanted = Wanted.find(item.Key);
        // A different ticket means the key was forgotten and requested again meanwhile: a result
        // from ticket 3 is dropped once ticket 5 is wanted.
        if (Stopping || wanted == Wanted.end() || wanted.value() != item.Ticket)
            return false;
        Wanted.erase(wanted);
        return true;
    }

    // The caller holds Mutex. A key is queued at most once, since Request skips keys still in
    // Wanted, so removing the first match is enough.
    void Drop(const QString& key) {
        const auto queued = std::find_if(Queue.begin(), Queue.end(),
                                         [&](const TItem& item) { return item.Key == key; });
        if (queued != Queue.end())
            Queue.erase(queued);
    }
};

TBackgroundWork::TBackgroundWork(int workers, TKeyTask task, std::function<void()> workerEnds,
                                 QObject* parent)
    : QObject(parent), FState(std::make_shared<TState>()), FTask(std::move(task)),
      FWorkerEnds(std::move(workerEnds)) {
    // A count of 0 or below still gives one worker.
    FState->MaxWorkers = std::max(1, workers);
    FPool.setMaxThreadCount(FState->MaxWorkers);
}

// Flags are set before waiting: a worker blocked in AskOwner is released by Abandoned, and loops
// end at their next Take, otherwise waitForDone could wait forever.
TBackgroundWork::~TBackgroundWork() {
    {
        std::lock_guard lock(FState->Mutex);
        FState->Stopping = true;
        FState->Abandoned = true;
        FState->Queue.clear();
        FState->Wanted.clear();
        FState->Ready.clear();
        FState->Answered.notify_all();
    }
    FPool.waitForDone();
}

void TBackgroundWork::Request(const QString& key) {
    {
        std::lock_guard lock(FState->Mutex);
        if (FState->Wanted.contains(key))
            return;
        // Tickets only grow, so a key asked for again never reuses the ticket of an earlier,
        // forgotten result.
        const quint64 ticket = ++FState->LastTicket;
        FState->Wanted.insert(key, ticket);
        FState->Queue.push_back({key, ticket});
        // A key left waiting here is picked up by a running worker's next Take or by Hold(false).
        if (FState->Held || FState->Workers >= FState->MaxWorkers)
            return;
        // The count rises under the lock, so concurrent Requests cannot start more than MaxWorkers
        // loops.
        ++FState->Workers;
    }
    StartWorker();
}

void TBackgroundWork::Prefer(const QString& key) {
    std::lock_guard lock(FState->Mutex);
    FState->Preferred = key;
}

void TBackgroundWork::Forget(const QString& key) {
    std::lock_guard lock(FState->Mutex);
    // Leaving Wanted is what drops a task already in hand: its Claim then fails.
    if (!FState->Wanted.remove(key))
        return;
    FState->Drop(key);
    if (FState->Preferred == key)
        FState->Preferred.clear();
}

void TBackgroundWork::ForgetAll() {
    std::lock_guard lock(FState->Mutex);
    // Tasks already taken still run; their deliveries fail Claim.
    FState->Wanted.clear();
    FState->Queue.clear();
    FState->Preferred.clear();
}

void TBackgroundWork::Hold(bool held) {
    int starts = 0;
    {
        std::lock_guard lock(FState->Mutex);
        FState->Held = held;
        // Holding only sets the flag; running workers end at their next Take.
        if (held)
            return;
        // Starts only as many as free slots and queued keys allow: 4 allowed, 1 running, 5 queued
        // gives 3.
        starts =
            std::min(FState->MaxWorkers - FState->Workers, static_cast<int>(FState->Queue.size()));
        starts = std::max(0, starts);
        FState->Workers += starts;
    }
    for (int i = 0; i < starts; ++i)
        StartWorker();
}

int TBackgroundWork::Pending() const {
    std::lock_guard lock(FState->Mutex);
    return static_cast<int>(FState->Queue.size());
}

bool TBackgroundWork::Busy() const {
    std::lock_guard lock(FState->Mutex);
    return FState->Workers > 0;
}

void TBackgroundWork::StartWorker() {
    FPool.start([this] {
        for (auto item = FState->Take(); item; item = FState->Take()) {
            TDelivery delivery = FTask(item->Key);
            // The delivery checks Claim on the owner's thread at delivery time, so a Forget
            // between task end and delivery still drops it.
            Post([state = FState, item = *item, delivery = std::move(delivery)] {
                if (state->Claim(item) && delivery)
                    delivery();
            });
        }
        // Runs on the worker thread after Take has lowered the count.
        if (FWorkerEnds)
            FWorkerEnds();
    });
}

void TBackgroundWork::Run(TJob job, TDelivery done, TCancelFlag cancel) {
    // Jobs bypass Workers and Hold, so Busy ignores them, but they share the pool's thread limit
    // with keyed workers.
    FPool.start([this, job = std::move(job), done = std::move(done), cancel] {
        if (!cancel.Raised())
            job(cancel);
        // done is posted even when the job was skipped; Post drops it once stopping.
        Post(done);
        if (FWorkerEnds)
            FWorkerEnds();
    });
}

void TBackgroundWork::Wait() {
    FPool.waitForDone();
    // Runs what was handed back at once; the Deliver calls still queued then find Ready empty.
    Deliver();
}

void TBackgroundWork::Post(TDelivery delivery) {
    {
        std::lock_guard lock(FState->Mutex);
        if (FState->Stopping)
            return;
        FState->Ready.push_back(std::move(delivery));
    }
    // One queued call per Post; a Deliver that finds Ready already emptied does nothing.
    QMetaObject::invokeMethod(this, &TBackgroundWork::Deliver, Qt::QueuedConnection);
}

// In the order handed back; a delivery may ask for more work meanwhile.
void TBackgroundWork::Deliver() {
    std::vector<TDelivery> ready;
    {
        std::lock_guard lock(FState->Mutex);
        // Taken out under the lock and run unlocked, so a delivery calling Request or Forget does
        // not deadlock on the non-recursive mutex.
        ready = std::exchange(FState->Ready, {});
    }
    for (const TDelivery& delivery : ready)
        if (delivery)
            delivery();
}

bool TBackgroundWork::AskOwner(const std::function<void()>& question) {
    // Waiting here would deadlock, since the queued call needs this same thread.
    if (QThread::currentThread() == thread()) {
        question();
        return true;
    }
    // Shared because the queued closure may run after an abandoned ask has returned.
    auto answered = std::make_shared<bool>(false); // guarded by the state's mutex
    {
        std::lock_guard lock(FState->Mutex);
        if (FState->Abandoned)
            return false;
    }
    QMetaObject::invokeMethod(
        this,
        [state = FState, question, answered] {
            {
                std::lock_guard lock(state->Mutex);
                // A question queued before Abandon is skipped, its worker already released.
                if (state->Abandoned)
                    return;
            }
            question();
            std::lock_guard lock(state->Mutex);
            *answered = true;
            state->Answered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(FState->Mutex);
    // The predicate guards against spurious wakeups; either an answer or Abandon ends the wait.
    FState->Answered.wait(lock, [&] { return *answered || FState->Abandoned; });
    return *answered;
}

void TBackgroundWork::Abandon() {
    std::lock_guard lock(FState->Mutex);
    // Unlike the destructor, this stops neither the workers nor the deliveries.
    FState->Abandoned = true;
    FState->Answered.notify_all();
}

bool TBackgroundWork::Abandoned() const {
    std::lock_guard lock(FState->Mutex);
    return FState->Abandoned;
}
