/*
 * Wraps file writing, folder creation and file removal as TResult calls whose failures carry a
 * message for the user. Writes go through QSaveFile, which fills a temporary file and puts it in
 * place only on commit.
 */
#include "core/SaveFile.h"

#include "core/Utility.h"

#include <QFile>
#include <QSaveFile>

namespace {
TFailure WriteFailure(const QSaveFile& file) {
    return TFailure{
        QStringLiteral("\"%1\" cannot be written: %2").arg(file.fileName(), file.errorString())};
}
} // namespace

TResult<> WriteFileAtomic(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return WriteFailure(file);
    if (file.write(data) != data.size()) {
        // The reason is read before cancelling, so the message reports the write's own error.
        const TFailure failure = WriteFailure(file);
        file.cancelWriting();
        return failure;
    }
    if (!file.commit())
        return WriteFailure(file);
    return {};
}

TResult<> MakeFolders(const QString& folder) {
    if (!ForceFolders(folder))
        return TFailure{QStringLiteral("the folder \"%1\" cannot be created").arg(folder)};
    return {};
}

TResult<> RemoveFileIfPresent(const QString& path) {
    QFile file(path);
    // A missing file counts as success.
    if (file.exists() && !file.remove())
        return TFailure{QStringLiteral("\"%1\" cannot be removed: %2")
                            .arg(file.fileName(), file.errorString())};
    return {};
}
