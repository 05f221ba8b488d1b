/*
 * Writes a file under a temporary name made beside the target and moves it into place only after
 * it is flushed and closed. open creates the temporary file exclusively, write loops until every
 * byte is taken, and the commit calls flush, close and rename it, then flush the folder. FHandle
 * and FTemporary carry the state between calls: a handle of -1 with a name still set means closed
 * but not yet placed, and an empty name means nothing is left to remove. The first failing error
 * code is kept so destinationFault can report it.
 */
#include "imageio/AtomicFile.h"

#include "imageio/TemporaryName.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Fresh names are tried only while a name turns out to exist already; any other error ends the
// loop at once.
constexpr int CreateAttempts = 100;

QString SystemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

// File systems without renameat2's no-replace flag get the same guarantee from link(), which
// never replaces a name either.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // Only EINVAL and ENOSYS, a file system or kernel without the flag, fall back to link(); other
    // errors such as EEXIST reach the caller through errno.
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // link() fails with EEXIST on a taken name and leaves the temporary file as it was; on success
    // both names point to the file, so the temporary one is dropped.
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

TResult<> TAtomicFile::open() {
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        FTemporary = TemporaryName(FTarget);
        FHandle = ::open(QFile::encodeName(FTemporary).constData(),
                         O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (FHandle >= 0)
            return {};
        // After 100 taken names errno still holds EEXIST, and that is what gets reported.
        if (errno != EEXIST)
            break;
    }
    const TFailure failure = failed(errno);
    FTemporary.clear();
    return failure;
}

TResult<> TAtomicFile::write(const char* data, qint64 size) {
    // Loops because write() may take fewer bytes than asked; an interrupted call is retried, and a
    // call that writes nothing without an error counts as a full disk.
    while (size > 0) {
        const ssize_t written = ::write(FHandle, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return failed(written < 0 ? errno : ENOSPC);
        data += written;
        size -= written;
    }
    return {};
}

TResult<> TAtomicFile::commit() {
    return commitAs(FTarget);
}

TResult<> TAtomicFile::commitAs(const QString& target) {
    if (TResult<> closed = flushAndClose(); !closed.ok())
        return closed;
    if (::rename(QFile::encodeName(FTemporary).constData(),
                 QFile::encodeName(target).constData()) != 0)
        return renameFailed();
    committed(target);
    return {};
}

TResult<TNewName> TAtomicFile::commitNewAs(const QString& target) {
    if (TResult<> closed = flushAndClose(); !closed.ok())
        return TFailure{closed.error()};
    const QByteArray from = QFile::encodeName(FTemporary);
    const QByteArray to = QFile::encodeName(target);
    if (!RenameNoReplace(from, to))
        return errno == EEXIST ? TResult<TNewName>(TNewName::Taken) : renameFailed();
    committed(target);
    return TNewName::Placed;
}

TFailure TAtomicFile::failed(int code) {
    // Only the first failure is recorded, so a later error during cleanup does not replace the
    // cause.
    if (FFault == TDestinationFault::None)
        FFault = DestinationFaultOf(code, QFileInfo(FTarget).path());
    return TFailure{SystemError(code)};
}

TFailure TAtomicFile::renameFailed() {
    const TFailure failure = failed(errno);
    discard();
    return failure;
}

void TAtomicFile::committed(const QString& target) {
    // Clearing the name first keeps the destructor's discard from unlinking what is now the
    // target.
    FTemporary.clear();
    SyncFolder(target);
}

// Flushed to disk and closed once; a file kept after a taken name is closed already.
TResult<> TAtomicFile::flushAndClose() {
    // A closed handle with a name still set is the file kept after TNewName::Taken; with no name,
    // open never succeeded or the file was already discarded.
    if (FHandle < 0) {
        if (!FTemporary.isEmpty())
            return {};
        return TFailure{QStringLiteral("The file was not written")};
    }
    const bool synced = ::fsync(FHandle) == 0;
    // Each errno is saved right after its call because the next call may overwrite it; a failed
    // flush is reported ahead of a failed close.
    const int syncError = errno;
    const bool closed = ::close(FHandle) == 0;
    const int closeError = errno;
    FHandle = -1;
    if (synced && closed)
        return {};
    const TFailure failure = failed(!synced ? syncError : closeError);
    discard();
    return failure;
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

TDestinationFault TAtomicFile::destinationFault() const {
    if (FFault != TDestinationFault::None)
        return FFault;
    const QString folder = QFileInfo(FTarget).path();
    // Encoders that write to the handle themselves leave no error code behind; the folder
    // tells whether it is gone, full or read-only.
    if (FHandle >= 0)
        return DestinationFaultOf(folder);
    // With the handle closed and no code recorded, the folder is judged as if the file were
    // missing (ENOENT).
    return DestinationFaultOf(ENOENT, folder);
}
