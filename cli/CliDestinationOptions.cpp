/*
 * Reads where the outputs go into the job: exactly one of --dest and --same-folder must be given,
 * and a given folder is made absolute.
 */
#include "CliDestinationOptions.h"

#include <QFileInfo>

void TCliDestinationOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FDest);
    parser.addOption(FSameFolder);
}

TResult<> TCliDestinationOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    const bool dest = parser.isSet(FDest);
    request.Job.SaveInSourceFolder = parser.isSet(FSameFolder);
    // Giving both options fails, and so does giving neither.
    if (dest == request.Job.SaveInSourceFolder)
        return TFailure{QStringLiteral("give either --dest DIR or --same-folder")};
    if (!dest)
        return {};
    // The checks before the conversion refuse an empty folder and create a missing one.
    const QString typed = parser.value(FDest).trimmed();
    // A relative DIR is taken from the current folder; a blank one stays empty.
    request.Job.DesFolder = typed.isEmpty() ? QString() : QFileInfo(typed).absoluteFilePath();
    return {};
}
