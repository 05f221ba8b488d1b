/*
 * Keeps a list of paths in a UTF-8 text file in the data folder, one path per line. Saving leaves
 * out any path a line cannot hold and writes the whole file through WriteFileAtomic. Loading caps
 * the read size, splits on line feeds and strips the carriage return a CRLF ending leaves behind.
 */
#include "settings/LastImageList.h"

#include "core/SaveFile.h"
#include "core/Utility.h"

#include <QFile>
#include <QFileInfo>

namespace {
constexpr qint64 MaxListBytes = 16 * 1024 * 1024;

// A path is kept only when it is non-empty, holds no line break and comes back unchanged from a
// UTF-8 round trip, so text that UTF-8 cannot represent is dropped.
bool OneLine(const QString& path) {
    return !path.isEmpty() && !path.contains(QLatin1Char('\n')) &&
           !path.contains(QLatin1Char('\r')) && QString::fromUtf8(path.toUtf8()) == path;
}
} // namespace

QString LastImageListPath(const QString& dataFolder) {
    return IncludeTrailingSlash(dataFolder) + QStringLiteral("last images.txt");
}

TResult<> SaveLastImageList(const QString& dataFolder, const QStringList& paths) {
    if (TResult<> folder = MakeFolders(dataFolder); !folder.ok())
        return folder;
    QByteArray data;
    for (const QString& path : paths) {
        if (OneLine(path))
            data += path.toUtf8() + '\n';
    }
    return WriteFileAtomic(LastImageListPath(dataFolder), data);
}

QStringList LoadLastImageList(const QString& dataFolder) {
    QFile file(LastImageListPath(dataFolder));
    if (!QFileInfo(file.fileName()).isFile() || !file.open(QIODevice::ReadOnly))
        return {};
    // Reading one byte past the cap tells a file of exactly 16 MiB apart from a larger one.
    const QByteArray data = file.read(MaxListBytes + 1);
    if (data.size() > MaxListBytes)
        return {};
    QStringList paths = QString::fromUtf8(data).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& path : paths) {
        if (path.endsWith(QLatin1Char('\r')))
            path.chop(1);
    }
    // A line that held only "\r" is empty after the chop and is dropped here.
    paths.removeAll(QString());
    return paths;
}

void ForgetLastImageList(const QString& dataFolder) {
    QFile::remove(LastImageListPath(dataFolder));
}
