#pragma once

#include "core/Host.h"

#include <QString>
#include <QStringList>

// Settles a clash of the output path folder + name + ext, either with a path planned earlier
// in the same run (withinRun) or with a file on disk, by the user's answer. Returns the path
// to write, "skip", or an empty text for Cancel. Rename stores the unique name in name.
QString ResolveNameConflict(IKoHost& host, bool withinRun, TSameNameAnswer answer, QString& name,
                            const QStringList& planned, const QString& ext, const QString& folder);
