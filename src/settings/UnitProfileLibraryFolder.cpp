/*
 * Chooses the profile library's folder. It returns the given folder if the library lies there or
 * if the folder differs from the program's own. Otherwise it searches from the executable's
 * directory toward ../lib/orvelle.
 */
#include "settings/UnitProfileLibraryFolder.h"

#include "core/UnitProgramFolder.h"
#include "core/UnitUtility.h"
#include "settings/UnitProfileLibrary.h"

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
