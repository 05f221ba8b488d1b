/*
 * Turns each non-empty argument into a cleaned absolute path, keeping the argument order.
 */
#include "CommandLinePaths.h"

#include <QDir>
#include <QUrl>

QStringList CommandLinePaths(const QStringList& arguments, const QString& workingFolder) {
    QStringList paths;
    const QDir folder(workingFolder);
    for (const QString& argument : arguments) {
        if (argument.isEmpty())
            continue;
        const QUrl url(argument);
        const QString path = url.isLocalFile() ? url.toLocalFile() : argument;
        // A relative path resolves against the working folder: "a/../b.jpg" from /home becomes
        // /home/b.jpg.
        paths << QDir::cleanPath(folder.absoluteFilePath(path));
    }
    return paths;
}
