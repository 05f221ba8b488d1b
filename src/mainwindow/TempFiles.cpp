/*
 * Locates the program's temporary folder and lists or deletes what it holds, without recursing
 * into sub-folders.
 */
#include "mainwindow/TempFiles.h"

#include "core/Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString TempFolder() {
    return QDir::tempPath() + QStringLiteral("/Temps/") + QStringLiteral(ORVELLE_TITLE) +
           QLatin1Char('/');
}

QStringList ListTempFiles(const QString& folder) {
    QStringList paths;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return paths;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries)
        paths << entry.filePath();
    return paths;
}

void DeleteTempFiles(const QString& folder) {
    for (const QString& path : ListTempFiles(folder)) {
        // Only plain files are removed; a removal that fails is passed over.
        if (QFileInfo(path).isFile())
            QFile::remove(path);
    }
}
