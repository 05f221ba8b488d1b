/*
 * Turns --dest and --same-folder into the place where the job saves its output. Exactly one of the
 * two must be given. A --dest folder is made absolute and is created when it does not exist yet.
 */
#include "UnitCliDestinationOptions.h"

#include "core/UnitUtility.h"

#include <QDir>
#include <QFileInfo>

void TCliDestinationOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FDest);
    parser.addOption(FSameFolder);
}

bool TCliDestinationOptions::apply(const QCommandLineParser& parser, TCliRequest& request,
                                   QString& error) {
    const bool dest = parser.isSet(FDest);
    request.Job.SaveInSourceFolder = parser.isSet(FSameFolder);
    // This one test catches both cases: both options given, or neither given.
    if (dest == request.Job.SaveInSourceFolder) {
        error = QStringLiteral("give either --dest DIR or --same-folder");
        return false;
    }
    if (!dest)
        return true;
    // The path is made absolute before it is checked, so a relative --dest is taken from the
    // working directory of the call.
    const QString folder = QFileInfo(parser.value(FDest)).absoluteFilePath();
    if (!QFileInfo(folder).isDir() && !ForceFolders(folder)) {
        error = QStringLiteral("cannot create the folder '%1'").arg(folder);
        return false;
    }
    request.Job.DesFolder = IncludeTrailingSlash(folder);
    return true;
}
