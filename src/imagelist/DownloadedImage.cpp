/*
 * Turns downloaded bytes into a saved picture. DecodedImageExtension decodes the bytes in full
 * under the decode limits and names their format. DownloadFileName derives a plain, length-bounded
 * name from the address. SaveDownloadedImage writes the bytes to a temporary file in the target
 * folder, then renames it to a free name without replacing anything. When another process takes a
 * name between the check and the rename, it retries with a numbered name.
 */
#include "imagelist/DownloadedImage.h"

#include "core/FileName.h"
#include "core/Utility.h"
#include "imageio/DecodeGate.h"

#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vips/vips8>

namespace {
constexpr qsizetype MaxNameBytes = 255; // with the extension
constexpr qsizetype SuffixReserve = 8;  // "_" and the digits of a numbered suffix
constexpr int MaxSaveAttempts = 100;    // names taken by someone else while we save
const QString FallbackName = QStringLiteral("image");

QString LoaderExtension(const vips::VImage& image) {
    QString loader = QString::fromUtf8(image.get_string(VIPS_META_LOADER));
    // Buffer loaders carry a suffix on the file loader's name, as in jpegload_buffer, so one list
    // serves both.
    loader.remove(QLatin1String("_buffer"));
    if (loader == QLatin1String("jpegload"))
        return QStringLiteral(".jpg");
    if (loader == QLatin1String("pngload"))
        return QStringLiteral(".png");
    if (loader == QLatin1String("gifload"))
        return QStringLiteral(".gif");
    if (loader == QLatin1String("tiffload"))
        return QStringLiteral(".tif");
    if (loader == QLatin1String("webpload"))
        return QStringLiteral(".webp");
    if (loader == QLatin1String("jp2kload"))
        return QStringLiteral(".jp2");
    if (loader == QLatin1String("jxlload"))
        return QStringLiteral(".jxl");
    if (loader == QLatin1String("heifload")) {
        // HEIF files share one loader; the compression metadata, when present, tells AVIF from
        // HEIC.
        const bool av1 = image.get_typeof("heif-compression") != 0 &&
                         QByteArray(image.get_string("heif-compression")) == "av1";
        return av1 ? QStringLiteral(".avif") : QStringLiteral(".heic");
    }
    // Documents, drawings and what only the fallback reader knows have no name of their own.
    return {};
}

// "." and ".." are no names at all.
QString LastSegment(const QUrl& url) {
    const QString name = url.fileName(QUrl::FullyDecoded);
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

QString TruncateUtf8(QString text, qsizetype maxBytes) {
    // Chops whole characters until the UTF-8 form fits, and drops a high surrogate left at the end
    // so no half pair remains.
    while (text.toUtf8().size() > maxBytes) {
        text.chop(1);
        if (!text.isEmpty() && text.back().isHighSurrogate())
            text.chop(1);
    }
    return text;
}

// Taken by anything, a dangling symbolic link included.
bool PathTaken(const QString& path) {
    struct stat status {};
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Renames without replacing an existing target; errno tells why it failed.
bool RenameNoReplace(const QByteArray& from, const QByteArray& to) {
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // EINVAL means the file system lacks the flag. Any other errno, EEXIST included, goes back to
    // the caller.
    if (errno != EINVAL)
        return false;
    // File systems without the flag: a hard link fails just as well on an existing target.
    return ::link(from.constData(), to.constData()) == 0 && ::unlink(from.constData()) == 0;
}

bool WriteAll(QTemporaryFile& file, const QByteArray& bytes) {
    // fsync makes the bytes durable before the rename makes them visible under the real name.
    return file.open() && file.write(bytes) == bytes.size() && file.flush() &&
           ::fsync(file.handle()) == 0;
}
} // namespace

std::optional<QString> DecodedImageExtension(const QByteArray& bytes, const TDecodeLimits& limits) {
    try {
        const vips::VImage image =
            vips::VImage::new_from_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), "",
                                          vips::VImage::option()
                                              ->set("access", VIPS_ACCESS_SEQUENTIAL)
                                              ->set("fail_on", VIPS_FAIL_ON_ERROR));
        const int pages =
            image.get_typeof(VIPS_META_N_PAGES) != 0 ? image.get_int(VIPS_META_N_PAGES) : 1;
        // The size is checked from the header before any pixel is decoded, so an oversized picture
        // costs no decoding.
        if (!RefusedSize(image.width(), image.height(), pages, limits).isEmpty())
            return std::nullopt;
        // With fail_on set to error, a truncated or corrupt file throws here rather than yielding
        // a partial picture.
        image.avg(); // every pixel decoded, or an error
        return LoaderExtension(image);
    } catch (const vips::VError&) {
        return std::nullopt;
    }
}

TDownloadName DownloadFileName(const QUrl& url, const QString& decodedExt) {
    const QString file = LastSegment(url);
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    TDownloadName result{dot < 0 ? file : file.left(dot), dot < 0 ? QString() : file.mid(dot)};
    // An extension that is missing or of no supported type gives way to the decoded one; for
    // example, photo.php becomes photo plus .jpg.
    if (!IsSupportedImageFile(result.Ext))
        result.Ext = decodedExt;
    // Made safe as every other output name is.
    result.Name = SafeFileName(result.Name, result.Ext);
    if (result.Name.isEmpty())
        result.Name = FallbackName;
    // Room is kept for the extension and a numbered suffix: with .jpg (4 bytes), the name keeps at
    // most 255 - 4 - 8 = 243 bytes.
    result.Name =
        TruncateUtf8(result.Name, MaxNameBytes - result.Ext.toUtf8().size() - SuffixReserve);
    return result;
}

QString SaveDownloadedImage(const QByteArray& bytes, const QString& folder,
                            const TDownloadName& name) {
    const QString dir = IncludeTrailingSlash(folder);
    QTemporaryFile temp(dir + QStringLiteral(".download-XXXXXX"));
    if (!WriteAll(temp, bytes))
        return {};
    QString candidate = name.Name;
    for (int attempt = 0; attempt < MaxSaveAttempts; ++attempt) {
        // Moves to another candidate while the path is taken; lstat counts even a dangling link as
        // taken.
        while (PathTaken(dir + candidate + name.Ext))
            candidate = MakeUniqueName(dir, name.Ext, candidate, 1, {});
        const QString target = dir + candidate + name.Ext;
        if (RenameNoReplace(QFile::encodeName(temp.fileName()), QFile::encodeName(target))) {
            temp.setAutoRemove(false);
            return target;
        }
        // EEXIST means another writer took the name after the check, which retries up to
        // MaxSaveAttempts times. Any other failure gives up, and the temporary file is removed
        // with its object.
        if (errno != EEXIST)
            return {};
    }
    return {};
}
