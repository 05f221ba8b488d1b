#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QString>

// Replaces the file at path with data in one step. A failed, short or interrupted write
// leaves an existing file as it was and no half file under its name; the failure names the
// path and the system's reason.
TResult<> WriteFileAtomic(const QString& path, const QByteArray& data);
// Makes the folder and the folders above it when missing; the failure names the folder.
TResult<> MakeFolders(const QString& folder);
// Removes the file when it is there; the failure names it and the system's reason.
TResult<> RemoveFileIfPresent(const QString& path);
