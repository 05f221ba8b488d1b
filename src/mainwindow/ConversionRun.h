#pragma once

#include "core/DataRecord.h"

#include <QObject>
#include <QString>

class TBackgroundWork;
class TKoImageManager;

// One conversion on a background worker, so the window keeps repainting and its progress
// window answers at once. Finished arrives on the thread that owns the work.
class TConversionRun : public QObject {
    Q_OBJECT
public:
    TConversionRun(TBackgroundWork& work, TKoImageManager& engine, TConvertInfo job,
                   QObject* parent = nullptr);
    // Waits for the engine; the owner stops the work first (the host's cancel).
    ~TConversionRun() override;
    TConversionRun(const TConversionRun&) = delete;
    TConversionRun& operator=(const TConversionRun&) = delete;

    void Start();
    // Blocks until the engine has returned; Finished is then sent at once if it was not yet.
    void Wait();

    // Valid after Finished.
    TConvertReturnInfo Result() const { return FResult; }
    // What the engine raised instead of returning; empty after a normal return.
    QString Error() const { return FError; }

Q_SIGNALS:
    void Finished();

private:
    void Run();

    TBackgroundWork& FWork;
    TKoImageManager& FEngine;
    TConvertInfo FJob;
    TConvertReturnInfo FResult;
    QString FError;
    bool FStarted = false;
};
