/*
 * Finds the folder that holds the program's data by checking the executable's folder first, so a
 * build tree wins over an installed copy.
 */
#include "core/ProgramFolder.h"

#include "core/Utility.h"

#include <QDir>
#include <QFileInfo>

QString FindProgramFolder(const QString& executableFolder, const QString& installed,
                          const QString& probe) {
    const QString own = IncludeTrailingSlash(executableFolder);
    if (QFileInfo::exists(own + probe))
        return own;
    // cleanPath resolves "..": "/usr/bin/" gives "/usr/share/orvelle/".
    const QString other = IncludeTrailingSlash(QDir::cleanPath(own + installed));
    return QFileInfo::exists(other + probe) ? other : own;
}

QString ProgramFolderOf(const QString& executableFolder) {
    return FindProgramFolder(executableFolder, QStringLiteral("../share/orvelle"),
                             QStringLiteral("data"));
}
