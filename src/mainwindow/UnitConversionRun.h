#pragma once

#include "core/UnitDataRecord.h"

#include <QObject>
#include <QString>

#include <memory>

class QThread;
class TKoImageManager;

// One conversion on a thread of its own, so the window keeps repainting and its progress
// window answers at once. Finished arrives on the thread that started the run.
class TConversionRun : public QObject {
    Q_OBJECT
public:
    TConversionRun(TKoImageManager& engine, TConvertInfo job, QObject* parent = nullptr);
    // Waits for the thread; the owner stops the work first (the host's cancel).
    ~TConversionRun() override;
    TConversionRun(const TConversionRun&) = delete;
    TConversionRun& operator=(const TConversionRun&) = delete;

    void Start();
    // Blocks until the engine has returned.
    void Wait();

    // Valid after Finished.
    TConvertReturnInfo Result() const { return FResult; }
    // What the engine raised instead of returning; empty after a normal return.
    QString Error() const { return FError; }

Q_SIGNALS:
    void Finished();

private:
    void Run();

    TKoImageManager& FEngine;
    TConvertInfo FJob;
    TConvertReturnInfo FResult;
    QString FError;
    std::unique_ptr<QThread> FThread;
};
