/*
 * Drives TBackgroundWork from the owner thread through keyed requests that a worker turns into
 * deliveries, one-off jobs with cancel flags, holding, forgetting, destruction, and questions a
 * worker puts to the owner. Deliveries and answers arrive through the owner's events, so the tests
 * pump events with SpinUntil. TGate parks a worker so that later requests queue behind it in a
 * known state. Each keyed case builds a fresh TKeyedRun and hands it "gate", waits until the
 * worker reaches the gate and arranges the queue. It then opens the gate and compares the order of
 * the deliveries.
 */
#include "core/BackgroundWork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {
// Runs the owner's events until the condition holds; false when it never does.
bool SpinUntil(const std::function<bool()>& condition) {
    // Waits ten seconds at most, pumping events in slices of up to 10 ms; the final check lets a
    // condition met on the last pass count.
    const QDeadlineTimer deadline(10000);
    while (!condition() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

// A gate the first task waits at, so that the requests after it queue up behind it.
struct TGate {
    std::atomic<bool> Reached{false};
    std::atomic<bool> Open{false};
    // Reached and Open are atomics because the worker sets one and spins on the other while the
    // test thread does the reverse.
    void Pass() {
        Reached = true;
        while (!Open)
            std::this_thread::yield();
    }
};

// One worker: the key "gate" is in hand while the others queue; each delivery records its key.
struct TKeyedRun {
    TGate Gate;
    QStringList Delivered;
    bool AllOnOwnerThread = true;
    // The key function runs on the worker and returns the delivery; the delivery records the key
    // and checks that it runs on the application thread.
    std::unique_ptr<TBackgroundWork> Work = std::make_unique<TBackgroundWork>(
        1, [this](const QString& key) -> TBackgroundWork::TDelivery {
            if (key == QLatin1String("gate"))
                Gate.Pass();
            return [this, key] {
                AllOnOwnerThread &= QThread::currentThread() == qApp->thread();
                Delivered << key;
            };
        });
};

struct TOrderCase {
    const char* Name;
    std::function<void(TBackgroundWork&)> Arrange; // after "gate" is in hand
    QStringList Expected;
};

TEST(BackgroundWork, KeyedRequestsTakeTheirOrder) {
    const TOrderCase cases[] = {
        {"newest first",
         [](TBackgroundWork& work) {
             for (const char* key : {"a", "b", "c"})
                 work.Request(QString::fromLatin1(key));
         },
         {"gate", "c", "b", "a"}},
        {"the preferred key before the others",
         [](TBackgroundWork& work) {
             for (const char* key : {"a", "b", "c"})
                 work.Request(QString::fromLatin1(key));
             // Prefer moves "a" ahead of the newest-first order of "c" and "b".
             work.Prefer(QStringLiteral("a"));
         },
         {"gate", "a", "c", "b"}},
        {"a key asked for twice runs once",
         [](TBackgroundWork& work) {
             // The second "a" keeps the older place of the first, so the newer "b" comes first;
             // "gate", asked for while in hand, is not queued again.
             for (const char* key : {"a", "b", "a", "gate"})
                 work.Request(QString::fromLatin1(key));
         },
         {"gate", "b", "a"}},
        {"a forgotten key never delivers, even from a worker",
         [](TBackgroundWork& work) {
             for (const char* key : {"a", "b"})
                 work.Request(QString::fromLatin1(key));
             work.Forget(QStringLiteral("b"));
             // Forgetting "gate" drops the delivery of the request already in hand, so that worker
             // delivers nothing once the gate opens.
             work.Forget(QStringLiteral("gate"));
         },
         {"a"}},
        {"forgetting all drops what is queued and in hand",
         [](TBackgroundWork& work) {
             for (const char* key : {"a", "b"})
                 work.Request(QString::fromLatin1(key));
             work.ForgetAll();
             // A request made after ForgetAll still runs, so only keys asked for later survive.
             work.Request(QStringLiteral("c"));
         },
         {"c"}},
    };
    for (const TOrderCase& test : cases) {
        SCOPED_TRACE(test.Name);
        TKeyedRun run;
        run.Work->Request(QStringLiteral("gate"));
        ASSERT_TRUE(SpinUntil([&] { return run.Gate.Reached.load(); }));
        test.Arrange(*run.Work);
        run.Gate.Open = true;
        // An idle worker with an empty queue means every delivery was posted; Wait then settles
        // the work before the list is compared.
        EXPECT_TRUE(SpinUntil([&] { return !run.Work->Busy() && run.Work->Pending() == 0; }));
        run.Work->Wait();
        EXPECT_EQ(run.Delivered, test.Expected);
        EXPECT_TRUE(run.AllOnOwnerThread);
    }
}

TEST(BackgroundWork, HoldStartsNothingUntilReleased) {
    TKeyedRun run;
    // The gate is opened first so no key blocks, and only Hold keeps the two requests from
    // starting.
    run.Gate.Open = true;
    run.Work->Hold(true);
    run.Work->Request(QStringLiteral("a"));
    run.Work->Request(QStringLiteral("b"));
    QCoreApplication::processEvents();
    EXPECT_EQ(run.Work->Pending(), 2);
    EXPECT_FALSE(run.Work->Busy());
    run.Work->Hold(false);
    EXPECT_TRUE(SpinUntil([&] { return run.Delivered.size() == 2; }));
    // Once released, the two follow the same newest-first order.
    EXPECT_EQ(run.Delivered, (QStringList{"b", "a"}));
}

TEST(BackgroundWork, DestructorWaitsForTheWorkInHandAndDeliversNothing) {
    TGate gate;
    std::atomic<bool> finished{false};
    bool done = false;
    // This worker has no key function, so Run takes the job and its delivery directly.
    auto work = std::make_unique<TBackgroundWork>(1);
    work->Run(
        [&](const TCancelFlag&) {
            gate.Pass();
            finished = true;
        },
        [&] { done = true; });
    ASSERT_TRUE(SpinUntil([&] { return gate.Reached.load(); }));
    // The gate is opened from another thread because reset blocks this one in the destructor until
    // the job ends.
    std::thread opener([&] { gate.Open = true; });
    work.reset();
    opener.join();
    EXPECT_TRUE(finished);
    // Events are pumped after destruction to show that no delivery was left posted.
    QCoreApplication::processEvents();
    EXPECT_FALSE(done);
}

TEST(BackgroundWork, OneOffJobsSeeTheirCancelAndStillReport) {
    TBackgroundWork work(1);
    TGate gate;
    // This first job holds the single worker, so the two later jobs queue behind it.
    work.Run([&](const TCancelFlag&) { gate.Pass(); }, {});
    ASSERT_TRUE(SpinUntil([&] { return gate.Reached.load(); }));

    const TCancelFlag before;
    bool ranBefore = false;
    bool doneBefore = false;
    work.Run([&](const TCancelFlag&) { ranBefore = true; }, [&] { doneBefore = true; }, before);
    // The flag is raised while its job still waits in the queue: the job body never runs, yet its
    // delivery still arrives.
    before.Raise();

    const TCancelFlag during;
    std::atomic<bool> started{false};
    std::atomic<bool> sawCancel{false};
    bool doneDuring = false;
    work.Run(
        [&](const TCancelFlag& cancel) {
            started = true;
            while (!cancel.Raised())
                std::this_thread::yield();
            sawCancel = true;
        },
        [&] { doneDuring = true; }, during);
    gate.Open = true;
    ASSERT_TRUE(SpinUntil([&] { return started.load(); }));
    // The job spins until this flag is raised, so its end proves it saw the cancel.
    during.Raise();
    EXPECT_TRUE(SpinUntil([&] { return doneBefore && doneDuring; }));
    EXPECT_FALSE(ranBefore);
    EXPECT_TRUE(sawCancel);
}

TEST(BackgroundWork, WaitDeliversAtOnceWhatTheJobHandedBack) {
    TBackgroundWork work(1);
    bool done = false;
    // Wait is called without any event pumping.
    work.Run([](const TCancelFlag&) {}, [&] { done = true; });
    work.Wait();
    EXPECT_TRUE(done);
}

TEST(BackgroundWork, QuestionsRunOnTheOwnersThreadUntilAbandoned) {
    TBackgroundWork work(1);
    std::optional<int> answer;
    bool askedOnOwner = false;
    bool done = false;
    work.Run(
        [&](const TCancelFlag&) {
            answer = work.AskOwner<int>([&] {
                askedOnOwner = QThread::currentThread() == qApp->thread();
                return 7;
            });
        },
        [&] { done = true; });
    // The owner answers from its events; waiting for the worker here would never end.
    ASSERT_TRUE(SpinUntil([&] { return done; }));
    EXPECT_EQ(answer, 7);
    EXPECT_TRUE(askedOnOwner);

    // A worker waiting for an answer is released by Abandon, and so is every later question.
    std::atomic<bool> asking{false};
    // Starts at 1 so that nullopt can only come from the worker's own assignment.
    std::optional<int> released = 1;
    work.Run(
        [&](const TCancelFlag&) {
            asking = true;
            released = work.AskOwner<int>([] { return 2; });
        },
        {});
    // The owner pumps no events here, so the question stays unanswered until Abandon.
    while (!asking)
        std::this_thread::yield();
    work.Abandon();
    // Wait lets the released worker finish its assignment before the check.
    work.Wait();
    EXPECT_EQ(released, std::nullopt);
    EXPECT_EQ(work.AskOwner<int>([] { return 3; }), 3); // the owner itself still runs it
}
} // namespace
