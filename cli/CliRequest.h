#pragma once

#include "core/DataRecord.h"
#include "core/Host.h"

#include <QStringList>

#include <memory>
#include <optional>

class TCliReport;

// Everything the command line asks for: the job and how to run it.
struct TCliRequest {
    TConvertInfo Job;
    // The rename page: preset and pattern, as a fresh window starts them. A profile sets the
    // whole record; the rename options change it. Job.EdtName is the one document's name.
    TRenameInfo Rename{rpOriginalName, QStringLiteral("{Original_Name}"), false};
    int CounterStart = TRenameInfo::CounterStartRange.Default; // the first text is one more
    QStringList Inputs;                                        // files and folders as given
    bool Recursive = false;
    // The answer to every "file already exists" question, as "Apply to all" gives it.
    TSameNameAnswer OnExists = TSameNameAnswer::Rename;
    bool SkipMissing = true; // a source gone missing is skipped, else the run stops
    int Jobs = 0;            // images at once, 0: one per core
    bool Quiet = false;
    std::shared_ptr<TCliReport> Report; // --report, open once the options are read
    // Set by a group that ended the run itself (a listing, or a failure it has reported):
    // the exit code, and no conversion follows.
    std::optional<int> Finished;
};
