/*
 * Writes a file under a hidden temporary name beside its target and renames it onto the target
 * only after the data is flushed to disk. open creates the temporary and write appends to it.
 * commit, commitAs or commitNewAs then flush, close and rename it, after which the folder is
 * synced. discard, which the destructor also runs, removes whatever is left. Errors meaning a
 * full, over-quota or read-only destination are remembered for destinationFailed.
 */
#include "imageio/UnitAtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
constexpr int CreateAttempts = 100;

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

bool IsDestinationError(int code) {
    return code == ENOSPC || code == EDQUOT || code == EROFS;
}

// Encoders that write to the handle themselves leave no error code behind; the file system
// tells whether it is full or read-only.
bool IsFullOrReadOnly(const QString& folder) {
    struct statvfs status {};
    if (::statvfs(QFile::encodeName(folder).constData(), &status) != 0)
        return false;
    return (status.f_flag & ST_RDONLY) != 0 || status.f_bavail == 0;
}

// The temporary stays in the target's folder so the rename never crosses file systems; for
// photo.tif the name takes the form .photo.tif.<eight hex digits>.part.
QString TemporaryName(const QString& target) {
    const QFileInfo info(target);
    return info.path() + QStringLiteral("/.") + info.fileName() +
           QStringLiteral(".%1.part")
               .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
}

// File systems without renameat2's no-replace flag get the same guarantee from link(), which
// never replaces a name either.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    // EINVAL or ENOSYS mean the no-replace flag is not supported, which leads to the link
    // fallback; any other error, EEXIST included, is returned as it is.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}

// The rename is durable only once the folder itself is flushed.
void SyncFolder(const QString& path) {
    const int folder = ::open(QFile::encodeName(QFileInfo(path).path()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}
} // namespace

TAtomicFile::TAtomicFile(QString target) : FTarget(std::move(target)) {}

TAtomicFile::~TAtomicFile() {
    discard();
}

bool TAtomicFile::open(QString& error) {
    // O_EXCL refuses an existing name, so a collision draws a new random name, up to 100 times;
    // any other error ends the attempts.
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        FTemporary = TemporaryName(FTarget);
        FHandle = ::open(QFile::encodeName(FTemporary).constData(),
                         O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FHandle >= 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    noteError(errno);
    error = SystemError(errno);
    FTemporary.clear();
    return false;
}

bool TAtomicFile::write(const char* data, qint64 size, QString& error) {
    while (size > 0) {
        const ssize_t written = ::write(FHandle, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        // A write that returns 0 bytes is taken as a full device.
        if (written <= 0) {
            noteError(written < 0 ? errno : ENOSPC);
            error = SystemError(written < 0 ? errno : ENOSPC);
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

bool TAtomicFile::commit(QString& error) {
    return commitAs(FTarget, error);
}

bool TAtomicFile::commitAs(const QString& target, QString& error) {
    if (!flushAndClose(error))
        return false;
    if (::rename(QFile::encodeName(FTemporary).constData(),
                 QFile::encodeName(target).constData()) != 0)
        return renameFailed(error);
    committed(target);
    return true;
}

// Unlike commitAs, an existing target is left alone: taken reports this, and the temporary is
// kept, already closed, for another try under a different name.
bool TAtomicFile::commitNewAs(const QString& target, bool& taken, QString& error) {
    taken = false;
    if (!flushAndClose(error))
        return false;
    const QByteArray from = QFile::encodeName(FTemporary);
    const QByteArray to = QFile::encodeName(target);
    if (!RenameNoReplace(from, to)) {
        taken = errno == EEXIST;
        return taken ? false : renameFailed(error);
    }
    committed(target);
    return true;
}

bool TAtomicFile::renameFailed(QString& error) {
    // errno is saved before noteError and discard can change it.
    const int code = errno;
    noteError(code);
    error = SystemError(code);
    discard();
    return false;
}

void TAtomicFile::committed(const QString& target) {
    FTemporary.clear();
    SyncFolder(target);
}

// Flushed to disk and closed once; a file kept after a taken name is closed already.
bool TAtomicFile::flushAndClose(QString& error) {
    if (FHandle < 0) {
        if (!FTemporary.isEmpty())
            return true;
        error = QStringLiteral("The file was not written");
        return false;
    }
    const bool synced = ::fsync(FHandle) == 0;
    // Each errno is saved right after its call, since the next call may overwrite it; a sync error
    // is reported ahead of a close error.
    const int syncError = errno;
    const bool closed = ::close(FHandle) == 0;
    const int closeError = errno;
    FHandle = -1;
    if (!synced || !closed) {
        noteError(!synced ? syncError : closeError);
        error = SystemError(!synced ? syncError : closeError);
        discard();
        return false;
    }
    return true;
}

void TAtomicFile::discard() {
    if (FHandle >= 0) {
        ::close(FHandle);
        FHandle = -1;
    }
    if (!FTemporary.isEmpty()) {
        ::unlink(QFile::encodeName(FTemporary).constData());
        FTemporary.clear();
    }
}

bool TAtomicFile::destinationFailed() const {
    if (FDestinationFailed)
        return true;
    // Without a noted error, a file still open is checked against its folder's file system.
    return FHandle >= 0 && IsFullOrReadOnly(QFileInfo(FTarget).path());
}

void TAtomicFile::noteError(int code) {
    FDestinationFailed = FDestinationFailed || IsDestinationError(code);
}
