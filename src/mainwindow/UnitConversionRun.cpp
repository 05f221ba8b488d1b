/*
 * Runs one engine conversion on a dedicated thread and stores either the result or the exception
 * text, for the owner to read after Finished.
 */
#include "mainwindow/UnitConversionRun.h"

#include "engine/UnitTImageManager.h"

#include <QThread>

#include <vips/vips.h>

#include <exception>
#include <utility>

TConversionRun::TConversionRun(TKoImageManager& engine, TConvertInfo job, QObject* parent)
    : QObject(parent), FEngine(engine), FJob(std::move(job)),
      FThread(QThread::create([this] { Run(); })) {
    // Queued, so the slot runs in this object's thread through its event loop and not on the
    // worker.
    connect(FThread.get(), &QThread::finished, this, &TConversionRun::Finished,
            Qt::QueuedConnection);
}

TConversionRun::~TConversionRun() {
    // A QThread must not be destroyed while running, so the destructor blocks until Run has
    // returned.
    Wait();
}

void TConversionRun::Start() {
    FThread->start();
}

void TConversionRun::Wait() {
    FThread->wait();
}

void TConversionRun::Run() {
    try {
        FResult = FEngine.ConvertImages(FJob);
    } catch (const std::exception& error) {
        FError = QString::fromLocal8Bit(error.what());
    }
    // The thread's own vips buffers go with it.
    vips_thread_shutdown();
}
