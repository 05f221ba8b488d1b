#pragma once

#include "UnitCliRequest.h"
#include "core/UnitHost.h"
#include "engine/UnitSourceOutcome.h"

#include <atomic>
#include <memory>

// The engine's host on a terminal: questions answered by the command-line policies, failures
// named on stderr, a progress bar on stderr when it is a terminal, Ctrl-C as Cancel.
class TCliHost : public IKoHost {
public:
    explicit TCliHost(const TCliRequest& request);

    TMsgAnswer ask(TMsgIcon icon, const QString& text, TMsgButtons buttons) override;
    TSameNameReply askSameName(const QString& tip, const QString& path, bool showApplyAll) override;
    void progressStart(int maximum, const QString& caption) override;
    void progressStep(int increment) override;
    void progressSetMaximum(int maximum) override;
    void progressSetValue(int value) override;
    void progressFinish() override;
    bool isCancelled() const override;
    void report(TMsgIcon icon, const QString& text) override;
    void reportImagesNotAdded(const QStringList& existing,
                              const QList<TNotAddedImage>& invalid) override;
    // A source the engine is done with: into the report, and named when left out.
    void sourceFinished(const TSourceOutcome& outcome);

    int failures() const { return FFailures; }
    // Ctrl-C cancels the run instead of killing the program.
    static void CatchInterrupt();

private:
    void draw();

    TSameNameAnswer FOnExists;
    bool FSkipMissing;
    bool FBar;
    int FValue = 0;
    int FMaximum = 0;
    int FFailures = 0;
    std::shared_ptr<TCliReport> FReport;
};
