#pragma once

#include <QString>

// The first of the executable's folder and `installed` (relative to it) that holds `probe`;
// the executable's folder when neither does. With a trailing separator.
QString FindProgramFolder(const QString& executableFolder, const QString& installed,
                          const QString& probe);

// The folder of data/ and skin/: the executable's own in a build, <prefix>/share/orvelle/
// once installed as <prefix>/bin/.
QString ProgramFolderOf(const QString& executableFolder);
