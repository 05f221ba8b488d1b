#pragma once

#include <QThreadPool>

#include <deque>
#include <functional>
#include <future>
#include <memory>

// Runs tasks on a bounded number of threads and hands their results back in the order the
// tasks were given, so that a caller sees the same sequence as a one-by-one run.
template <class TResult> class TOrderedPool {
public:
    explicit TOrderedPool(int workers) : FWorkers(workers < 1 ? 1 : workers) {
        FThreads.setMaxThreadCount(FWorkers);
    }
    ~TOrderedPool() { FThreads.waitForDone(); }
    TOrderedPool(const TOrderedPool&) = delete;
    TOrderedPool& operator=(const TOrderedPool&) = delete;

    // True while as many tasks are given and not yet taken back as there are threads.
    bool full() const { return static_cast<int>(FPending.size()) >= FWorkers; }
    bool empty() const { return FPending.empty(); }

    void submit(std::function<TResult()> task) {
        auto promise = std::make_shared<std::promise<TResult>>();
        FPending.push_back(promise->get_future());
        FThreads.start([promise, task = std::move(task)]() { promise->set_value(task()); });
    }

    // Waits for the oldest task given and returns its result.
    TResult takeNext() {
        std::future<TResult> next = std::move(FPending.front());
        FPending.pop_front();
        return next.get();
    }

private:
    int FWorkers;
    QThreadPool FThreads;
    std::deque<std::future<TResult>> FPending;
};
