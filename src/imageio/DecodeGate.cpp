/*
 * Implements the checks made before decoding: RefusedPath and RegularFileSize admit only regular
 * files, RefusedSize compares a header's page and pixel counts with the limits, and IsTooLarge
 * recognises RefusedSize's texts by their shared opening.
 */
#include "imageio/DecodeGate.h"

#include <QFile>
#include <QLocale>

#include <sys/stat.h>

namespace {
const QString TooLargeStart = QStringLiteral("The picture is too large: ");

// English grouping gives the same output, such as 1,234,567, whatever the user's locale.
QString Grouped(qint64 number) {
    return QLocale(QLocale::English).toString(number);
}

// The picture's size, and the limit it is beyond.
QString TooLarge(qint64 width, qint64 height, int pages, const TDecodeLimits& limits) {
    // The page limit is named when the pages exceed it; otherwise the pixel limit is.
    const QString limit =
        pages > limits.MaxPages
            ? QStringLiteral(" (the limit is %1 pages)").arg(Grouped(limits.MaxPages))
            : QStringLiteral(" (the limit is %1 pixels)").arg(Grouped(limits.MaxPixels));
    if (pages > 1)
        return TooLargeStart +
               QStringLiteral("%1 pages of %2 x %3 pixels").arg(pages).arg(width).arg(height) +
               limit;
    return TooLargeStart + QStringLiteral("%1 x %2 pixels").arg(width).arg(height) + limit;
}
} // namespace

QString RefusedPath(const QString& path) {
    struct stat info {};
    // stat follows symbolic links, so a link to a regular file passes; a failed stat is refused
    // like a device.
    if (::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return QStringLiteral("Not a regular file");
    if (path.endsWith(QLatin1Char(']')))
        return QStringLiteral("A file name ending in \"]\" cannot be read");
    return {};
}

QString RefusedSize(qint64 width, qint64 height, int pages, const TDecodeLimits& limits) {
    // Counted in floating point: a forged header's sides may overflow the product.
    const double pixels = static_cast<double>(width) * static_cast<double>(height) * pages;
    // For example 70000 x 70000 on one page is 4.9e9 pixels, compared as a double.
    if (pages > limits.MaxPages || pixels > static_cast<double>(limits.MaxPixels))
        return TooLarge(width, height, pages, limits);
    return {};
}

std::optional<qint64> RegularFileSize(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return static_cast<qint64>(info.st_size);
}

bool IsTooLarge(const QString& refusal) {
    // Depends on every RefusedSize text starting with TooLargeStart.
    return refusal.startsWith(TooLargeStart);
}
