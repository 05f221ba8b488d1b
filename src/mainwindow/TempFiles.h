#pragma once

#include <QString>
#include <QStringList>

// The program's temporary folder: the system's temporary folder + "/Temps/" + the title + "/".
QString TempFolder();

// Every entry of the folder, files and sub-folders, as full paths; empty when it is missing.
QStringList ListTempFiles(const QString& folder);

// Deletes the files among those entries; sub-folders and what they hold stay.
void DeleteTempFiles(const QString& folder);
