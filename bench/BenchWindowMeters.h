/*
 * Meters for the window benches: event-loop stalls, measured with a 5 ms timer, and the process's
 * peak resident memory.
 */
#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>

// The longest time the event loop went without running a 5 ms timer.
class TStallMeter {
public:
    TStallMeter() {
        // A timeout can only run when the event loop turns, so a blocked loop shows up as a long
        // gap.
        QObject::connect(&FTimer, &QTimer::timeout,
                         [this] { FLongest = std::max(FLongest, FClock.restart()); });
        FClock.start();
        FTimer.start(5);
    }
    void reset() {
        // Restarting the clock keeps a gap that began before the reset out of the figure.
        FLongest = 0;
        FClock.restart();
    }
    qint64 longestMs() const { return FLongest; }

private:
    QTimer FTimer;
    QElapsedTimer FClock;
    qint64 FLongest = 0;
};

inline long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so this gives whole megabytes, rounded down.
    return usage.ru_maxrss / 1024;
}
