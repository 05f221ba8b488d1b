#pragma once

#include <QString>
#include <QStringList>

// The files and folders given to `orvelle FILE... FOLDER...` (as a file manager's "Open with"
// passes them), as absolute paths in their order; file:// addresses become local paths.
QStringList CommandLinePaths(const QStringList& arguments, const QString& workingFolder);
