/*
 * Prepares the files and folders that main-window tests need, and waits on the window. Paths come
 * from the temporary home and from a folder fixed at build time. WriteQuietConfig has to run
 * before the window is built so that the window reads it at startup. WaitForListWork treats a
 * disabled menu bar as the sign that background list work is still running.
 */
#include "MainFormSupport.h"

#include "support/TestPictures.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>

QString BuiltProgramFolder() {
    // The folder comes from a compile-time define, so tests use the built tree without installing
    // it.
    return QStringLiteral(ORVELLE_PROGRAM_DIR "/");
}

QString ProgramDataFolder(const TTempHome& home) {
    return home.dataHome() + QStringLiteral("/Orvelle Photo Watermark/");
}

void WriteQuietConfig(const TTempHome& home) {
    home.writeFile(QStringLiteral(".local/share/Orvelle Photo Watermark/config/config.ini"),
                   "[Dont show template dialog]\nvalue=1\n");
}

QStringList TreeOf(const QString& folder) {
    QStringList entries;
    // Hidden entries and subfolders are included and dot entries are left out. Paths are relative,
    // for example "config/config.ini".
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    // Sorting makes two listings compare equal whatever order the directory returns.
    entries.sort();
    return entries;
}

QStringList CameraPhotos(const QString& folder, const QStringList& names) {
    // When the variable is unset, the source folder becomes "/camera/".
    const QString camera = qEnvironmentVariable("ORVELLE_SHARED_DATA") + QStringLiteral("/camera/");
    QStringList copies;
    QDir().mkpath(folder);
    for (const QString& name : names) {
        const QString copy = folder + QLatin1Char('/') + name;
        // QFile::copy fails when the target already exists, so a second call into the same folder
        // also returns empty; copies made before the failure stay on disk.
        if (!QFile::copy(camera + name, copy))
            return {};
        // Only the owner can read and write, so later steps can overwrite or remove the copy even
        // when the source was read-only.
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        copies << copy;
    }
    return copies;
}

QString ProgramFolderWithout(const TTempHome& home, bool programInfo) {
    const QString folder = home.path() + QStringLiteral("/program/");
    QDir().mkpath(folder + QStringLiteral("data"));
    QStringList names{QStringLiteral("filter.xml")};
    if (programInfo)
        names << QStringLiteral("const.dat");
    // Copy failures are ignored; a file missing from the built folder is simply absent from this
    // one.
    for (const QString& name : names)
        QFile::copy(BuiltProgramFolder() + QStringLiteral("data/") + name,
                    folder + QStringLiteral("data/") + name);
    return folder;
}

QString SaveJpeg(const QString& path, int w, int h) {
    QDir().mkpath(QFileInfo(path).path());
    // Every pixel has the same fixed colour; only the size changes between calls.
    SolidPicture(w, h, {40, 120, 200}).jpegsave(path.toLocal8Bit().constData());
    return path;
}

bool WaitForListWork(const TMainForm& form) {
    // The limit is two minutes. Events are processed in slices of at most 10 ms, so results queued
    // from other threads reach the window.
    const QDeadlineTimer deadline(120000);
    while (!form.menuBar()->isEnabled() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return form.menuBar()->isEnabled();
}
