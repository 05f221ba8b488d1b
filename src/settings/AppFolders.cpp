/*
 * Derives the program's per-user folder paths from the application data folder and the program's
 * name, and picks the log file path, creating the log folder first.
 */
#include "settings/AppFolders.h"

#include "core/Utility.h"
#include "core/Version.h"

#include <QFileInfo>

namespace {
const QString LogFileName = QStringLiteral("log.txt");
}

QString ProgramDataName(const TProgramInfo* info) {
    return info ? info->AppName : QStringLiteral(ORVELLE_TITLE);
}

TAppFolders GetAppFolders(const TProgramInfo* info) {
    TAppFolders folders;
    folders.Data = IncludeTrailingSlash(GetSpecialFolder(sfAppData) + ProgramDataName(info));
    folders.Profile = folders.Data + QStringLiteral("profile/");
    folders.Preset = folders.Profile + QStringLiteral("preset/");
    folders.Templates = folders.Data + QStringLiteral("templates/");
    folders.Images = folders.Data + QStringLiteral("images/");
    folders.Log = folders.Data + QStringLiteral("log/");
    folders.Config = folders.Data + QStringLiteral("config/");
    return folders;
}

QString GetLogFilePath(const TProgramInfo* info) {
    if (!info)
        return LogFileName;
    const QString folder = GetAppFolders(info).Log;
    ForceFolders(folder);
    // If ForceFolders could not create the folder, the bare file name is used, relative to the
    // working folder.
    return QFileInfo(folder).isDir() ? folder + LogFileName : LogFileName;
}
