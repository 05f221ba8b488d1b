#pragma once

#include <QByteArray>
#include <QString>

// An output file written under a temporary name beside its target and renamed over the
// target only once complete and flushed to disk, so a failed, full-disk or cancelled write
// never destroys the existing file nor leaves a half file under the target's name.
class TAtomicFile {
public:
    explicit TAtomicFile(QString target);
    ~TAtomicFile(); // discards the temporary file unless committed
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    bool open(QString& error);
    // Open for reading too: libtiff reads back what it wrote when it adds a page.
    int handle() const { return FHandle; }
    const QString& target() const { return FTarget; }
    bool write(const char* data, qint64 size, QString& error);
    bool write(const QByteArray& data, QString& error) {
        return write(data.constData(), data.size(), error);
    }
    // Flushes and puts the file in place under `target` (by default the one it was made for).
    bool commit(QString& error);
    bool commitAs(const QString& target, QString& error);
    // Puts the file in place only while no file of that name exists, in one atomic step, so
    // processes writing into one folder never replace each other's files. False with
    // `taken` set when the name was taken; the file is then kept for another name.
    bool commitNewAs(const QString& target, bool& taken, QString& error);
    void discard();
    // True when the write failed for the folder's sake rather than the picture's: its file
    // system is full or read-only, so every later file there fails the same way. Asked
    // before the temporary file is discarded, which frees what it took.
    bool destinationFailed() const;

private:
    void noteError(int code);
    // The temporary file could not take the target's name (errno): reported and removed.
    bool renameFailed(QString& error);
    // The temporary file is the target now.
    void committed(const QString& target);
    bool flushAndClose(QString& error);

    QString FTarget;
    QString FTemporary;
    int FHandle = -1;
    bool FDestinationFailed = false;
};
