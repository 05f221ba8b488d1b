#pragma once

#include "settings/ProgramInfo.h"

#include <QString>

// The per-user folders of the program, each with a trailing separator: the program's data
// folder A + N + "/" inside the per-user application data folder A, where N is the AppName
// of the program information, or the title "Orvelle Photo Watermark" without it.
struct TAppFolders {
    QString Data;
    QString Profile;   // profile store of the profile library
    QString Preset;    // resize preset files
    QString Templates; // watermark templates
    QString Images;    // first folder of the image-watermark dialog; never created
    QString Log;
    QString Config; // config.ini
};

QString ProgramDataName(const TProgramInfo* info);
TAppFolders GetAppFolders(const TProgramInfo* info);

// The log file: "log.txt" in the log folder, created when missing, when there is program
// information; otherwise, or when the folder cannot be created, "log.txt" in the working
// folder.
QString GetLogFilePath(const TProgramInfo* info);
