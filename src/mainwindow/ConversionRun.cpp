/*
 * Runs one conversion job on a shared background worker and reports back through Finished. The
 * engine's result or its exception text is kept for Result and Error. Destruction disconnects
 * listeners and then waits, so the engine never outlives the job it reads.
 */
#include "mainwindow/ConversionRun.h"

#include "core/BackgroundWork.h"
#include "engine/ImageManager.h"

#include <QPointer>

#include <exception>
#include <utility>

TConversionRun::TConversionRun(TBackgroundWork& work, TKoImageManager& engine, TConvertInfo job,
                               QObject* parent)
    : QObject(parent), FWork(work), FEngine(engine), FJob(std::move(job)) {}

TConversionRun::~TConversionRun() {
    // Nobody listens any more; the engine must still have returned before its job goes.
    disconnect();
    // Wait is called after disconnect, so a completion arriving during the wait reaches no
    // listener.
    Wait();
}

void TConversionRun::Start() {
    FStarted = true;
    FWork.Run([this](const TCancelFlag&) { Run(); },
              [run = QPointer<TConversionRun>(this)] {
                  if (run)
                      Q_EMIT run->Finished();
              });
}

void TConversionRun::Wait() {
    // A run that was never started makes no Wait call on the shared work.
    if (FStarted)
        FWork.Wait();
}

void TConversionRun::Run() {
    try {
        // FResult stays default-constructed if the engine throws.
        FResult = FEngine.ConvertImages(FJob);
    } catch (const std::exception& error) {
        FError = QString::fromLocal8Bit(error.what());
    }
}
