#pragma once

#include "core/Result.h"
#include "imageio/FailureText.h"

#include <QByteArray>
#include <QString>

// What commitNewAs did: put the file in place, or found the name taken and kept the file.
enum class TNewName { Placed, Taken };

// An output file written under a temporary name beside its target and renamed over the
// target only once complete and flushed to disk, so a failed, full-disk or cancelled write
// never destroys the existing file nor leaves a half file under the target's name.
class TAtomicFile {
public:
    explicit TAtomicFile(QString target);
    ~TAtomicFile(); // discards the temporary file unless committed
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    TResult<> open();
    // Open for reading too: libtiff reads back what it wrote when it adds a page.
    int handle() const { return FHandle; }
    const QString& target() const { return FTarget; }
    TResult<> write(const char* data, qint64 size);
    TResult<> write(const QByteArray& data) { return write(data.constData(), data.size()); }
    // Flushes and puts the file in place under `target` (by default the one it was made for).
    TResult<> commit();
    TResult<> commitAs(const QString& target);
    // Puts the file in place only while no file of that name exists, in one atomic step, so
    // processes writing into one folder never replace each other's files. A taken name
    // keeps the file for another name.
    TResult<TNewName> commitNewAs(const QString& target);
    void discard();
    // Why the folder takes no file when a write failed for its sake rather than the
    // picture's: full, gone, read-only or not writable, so every later file there fails the
    // same way. Asked before the temporary file is discarded, which frees what it took.
    TDestinationFault destinationFault() const;

private:
    // The system's error `code`, noted for destinationFailed().
    [[nodiscard]] TFailure failed(int code);
    // The temporary file could not take the target's name (errno): reported and removed.
    [[nodiscard]] TFailure renameFailed();
    // The temporary file is the target now.
    void committed(const QString& target);
    TResult<> flushAndClose();

    QString FTarget;
    QString FTemporary;
    int FHandle = -1;
    TDestinationFault FFault = TDestinationFault::None;
};
