/*
 * Picks the folder to load the profile library from. It is the given folder when the library is
 * there or when that folder is not the program's own; otherwise it is what FindProgramFolder finds
 * from the executable's directory and ../lib/orvelle.
 */
#include "settings/ProfileLibraryFolder.h"

#include "core/ProgramFolder.h"
#include "core/Utility.h"
#include "settings/ProfileLibrary.h"

#include <QCoreApplication>
#include <QFileInfo>

QString ProfileLibraryFolder(const QString& programFolder) {
    const QString own = IncludeTrailingSlash(programFolder);
    const QString library = QLatin1String(ProfileLibraryFileName);
    if (QFileInfo::exists(own + library) || own != GetProgramFolder())
        return own;
    return FindProgramFolder(QCoreApplication::applicationDirPath(),
                             QStringLiteral("../lib/orvelle"), library);
}
