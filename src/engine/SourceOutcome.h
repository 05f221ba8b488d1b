#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// A file that took a planned output name while the run was writing (another process writing
// into the same folder): replaced, kept with the output under the next free name, or kept
// with the output left out.
enum class TTakenName { Overwrite, Rename, Skip };

enum class TSourceStatus { Written, Failed, Skipped };

// How one source of a run ended: its output files as written, or why there are none.
struct TSourceOutcome {
    QString Source;
    TSourceStatus Status = TSourceStatus::Failed;
    QStringList Outputs;
    QString Reason;
    double Seconds = 0;
};

// Called on the caller's thread for each source the engine took up, once it is done with it.
using TSourceOutcomeSink = std::function<void(const TSourceOutcome&)>;
