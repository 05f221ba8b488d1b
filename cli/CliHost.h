#pragma once

#include "CliRequest.h"
#include "core/Host.h"
#include "engine/SourceOutcome.h"

#include <atomic>
#include <memory>

// The engine's host on a terminal: questions answered by the command-line policies, failures
// named on stderr, a progress bar on stderr when it is a terminal, Ctrl-C, TERM and HUP as
// Cancel.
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
    // Outputs left out while the run wrote, as --on-exists skip asks: another process took
    // their names meanwhile.
    int skipped() const { return FSkipped; }
    // The one output document exists and --on-exists skip keeps it.
    bool documentSkipped() const { return FDocumentSkipped; }
    // Ctrl-C, TERM and HUP cancel the run instead of killing the program: the files written
    // so far stay whole, the one in progress is removed.
    static void CatchInterrupt();

private:
    void draw();

    TSameNameAnswer FOnExists;
    bool FSkipMissing;
    bool FBar;
    int FValue = 0;
    int FMaximum = 0;
    int FFailures = 0;
    int FSkipped = 0;
    bool FDocumentSkipped = false;
    std::shared_ptr<TCliReport> FReport;
};
