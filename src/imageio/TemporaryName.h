#pragma once

#include <QString>

#include <optional>

// The process that writes a temporary output file, as the file's name records it: enough for a
// later run on the same machine to tell whether that process still runs, and so whether the
// file is a leftover of a killed run.
struct TTempWriter {
    QString Machine;      // 8 hex digits standing for the machine
    QString Boot;         // 8 hex digits standing for the machine's boot
    quint64 PidSpace = 0; // the process-id namespace, 0 when unknown
    qint64 Pid = 0;
    quint64 Started = 0; // clock ticks from boot to the process's start, 0 when unknown

    bool operator==(const TTempWriter&) const = default;
};

// This process as a writer.
const TTempWriter& ThisWriter();
// A running process of this machine as a writer; nothing when it does not run.
std::optional<TTempWriter> RunningWriter(qint64 pid);

// A fresh hidden name beside `target` ("." name "." writer "." random ".part"); the target's
// name is shortened in it when the whole would not fit a folder entry.
QString TemporaryName(const QString& target, const TTempWriter& writer = ThisWriter());
// The writer recorded in a file name; nothing for a name this program never makes.
std::optional<TTempWriter> TemporaryWriter(const QString& fileName);
// True only when the writer surely runs no more: a process of an earlier boot of this
// machine, or of this boot whose process id is free or taken by a later process. A writer
// of another machine or of another process-id namespace cannot be told and counts as running.
bool WriterGone(const TTempWriter& writer);

// Removes the temporary files in `folder` that this program made, that this user owns and
// whose writer is gone; returns how many. Nothing else in the folder is touched.
int SweepTemporaryFiles(const QString& folder);
