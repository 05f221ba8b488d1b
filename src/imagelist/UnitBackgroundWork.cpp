/*
 * Blocks the caller in a nested event loop while a std::thread runs the work. The thread ends the
 * loop with a queued quit after work returns, and tick then runs once more after join.
 */
#include "imagelist/UnitBackgroundWork.h"

#include <QEventLoop>
#include <QMetaObject>
#include <QTimer>

#include <vips/vips8>

#include <thread>

void RunInBackground(const std::function<void()>& work, const std::function<void()>& tick) {
    QEventLoop loop;
    QTimer timer;
    if (tick) {
        QObject::connect(&timer, &QTimer::timeout, &timer, tick);
        timer.start(BackgroundTickMs);
    }
    std::thread worker([&] {
        work();
        vips_thread_shutdown();
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    worker.join();
    timer.stop();
    if (tick)
        tick();
}
