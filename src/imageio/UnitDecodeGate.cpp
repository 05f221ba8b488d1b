/*
 * Checks made before a source is decoded. RefusedPath and RefusedSize return an empty text when
 * the source may go on, and a reason for the user otherwise, so callers test isEmpty.
 * RegularFileSize gives the size of an already open descriptor only when it is a regular file.
 */
#include "imageio/UnitDecodeGate.h"

#include <QFile>

#include <sys/stat.h>

namespace {
QString TooLarge(qint64 width, qint64 height, int pages) {
    if (pages > 1)
        return QStringLiteral("The picture is too large: %1 pages of %2 x %3 pixels")
            .arg(pages)
            .arg(width)
            .arg(height);
    return QStringLiteral("The picture is too large: %1 x %2 pixels").arg(width).arg(height);
}
} // namespace

QString RefusedPath(const QString& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes while folders, devices and
    // pipes are refused; a failed stat counts as not regular.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QStringLiteral("Not a regular file");
    if (path.endsWith(QLatin1Char(']')))
        return QStringLiteral("A file name ending in \"]\" cannot be read");
    return {};
}

QString RefusedSize(qint64 width, qint64 height, int pages, const TDecodeLimits& limits) {
    // Counted in floating point: a forged header's sides may overflow the product.
    const double pixels = static_cast<double>(width) * static_cast<double>(height) * pages;
    if (pages > limits.MaxPages || pixels > static_cast<double>(limits.MaxPixels))
        return TooLarge(width, height, pages);
    return {};
}

std::optional<qint64> RegularFileSize(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<qint64>(info.st_size);
}
