#pragma once

#include "core/DataRecord.h"
#include "core/Result.h"
#include "engine/SourceOutcome.h"

#include <QFile>
#include <QHash>
#include <QString>

// The report of a run, one JSON line per source (source, outputs, status, reason, seconds),
// written as each source ends, so that the reports of shards join by concatenation and the
// failures of one make the --files-from list of its re-run.
class TCliReport {
public:
    TResult<> open(const QString& path);
    void add(const TSourceOutcome& outcome);
    // A line for every source of the job the engine did not finish: left out for its name or
    // for the one document that was kept, gone missing, or not reached once the run stopped.
    void addUnfinished(const TConvertInfo& job, bool documentSkipped);
    // Why a line could not be written; empty when every line was.
    QString failure() const;

private:
    void write(const QString& source, const QString& status, const QStringList& outputs,
               const QString& reason, double seconds);

    QFile FFile;
    bool FFailed = false;
    QHash<QString, int> FFinished; // lines per source; a source may be given twice
};
