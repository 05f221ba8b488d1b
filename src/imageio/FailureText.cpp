/*
 * Turns library failures into short user-facing sentences and judges why a destination folder
 * takes no file. Classify sorts a library message by keyword into one of four faults, testing them
 * in a fixed order. FaultReason then gives that fault's sentence, and LibraryDetail appends the
 * first cleaned line of the message in parentheses. Destination faults come either from an errno
 * value checked against the folder, or from the folder's stat and statvfs state alone.
 */
#include "imageio/FailureText.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <Magick++.h>
#include <vips/vips8>

#include <cerrno>
#include <initializer_list>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {
enum class TPictureFault { Damaged, Unsupported, TooLarge, NotWritten };

// A detail longer than this is cut: it follows the reason on one line.
constexpr int MaxDetail = 160;

// Case-insensitive substring search; the first word found decides.
bool Mentions(const QString& text, std::initializer_list<const char*> words) {
    for (const char* word : words)
        if (text.contains(QLatin1String(word), Qt::CaseInsensitive))
            return true;
    return false;
}

bool FolderExists(const QString& folder) {
    // stat follows symbolic links, and S_ISDIR makes a plain file of that name count as no folder.
    struct stat info {};
    return ::stat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The coder ImageMagick's policy refused ("... security policy `WEBP'"), lower case.
QString RefusedCoder(const QString& text) {
    // When no policy name is found, captured(1) is empty, ReadByVips returns false, and the fault
    // reads as Unsupported.
    static const QRegularExpression coder(QStringLiteral("security policy `([^']*)'"));
    return coder.match(text).captured(1).toLower();
}

// A coder refused by the policy whose format libvips reads itself: libvips found the file
// not to be of that format, so it is a damaged one rather than one the program cannot read.
bool ReadByVips(const QString& coder) {
    QString nickname = coder;
    // Maps ImageMagick coder names to libvips loader nicknames. For example, "tif" is looked up as
    // "tiffload" and "png" as "pngload".
    if (coder == QLatin1String("heic") || coder == QLatin1String("avif"))
        nickname = QStringLiteral("heif");
    else if (coder == QLatin1String("jpg"))
        nickname = QStringLiteral("jpeg");
    else if (coder == QLatin1String("tif"))
        nickname = QStringLiteral("tiff");
    const QByteArray name = (nickname + QStringLiteral("load")).toLatin1();
    return !nickname.isEmpty() && vips_type_find("VipsOperation", name.constData()) != 0;
}

TPictureFault Classify(const QString& text) {
    // Write failures are tested first, so a message mentioning both "TIFFWrite" and "too large"
    // reads as NotWritten.
    if (Mentions(text,
                 {"write error", "wbuffer_write", "while writing", "unable to write", "TIFFWrite",
                  "TIFFAppendToStrip", "No space left", "Read-only file system", "Disk quota"}))
        return TPictureFault::NotWritten;
    if (Mentions(text,
                 {"exceeds limit", "too large", "resource limit", "cache resources exhausted"}))
        return TPictureFault::TooLarge;
    if (Mentions(text, {"security policy"}))
        return ReadByVips(RefusedCoder(text)) ? TPictureFault::Damaged : TPictureFault::Unsupported;
    if (Mentions(text, {"no decode delegate", "not a known file format", "unknown file format"}))
        return TPictureFault::Unsupported;
    // Any message that matches none of the keywords counts as a damaged picture.
    return TPictureFault::Damaged;
}

QString FaultReason(TPictureFault fault) {
    switch (fault) {
    case TPictureFault::Unsupported:
        return UnsupportedFormatText();
    case TPictureFault::TooLarge:
        return QStringLiteral("The picture is too large to be read");
    case TPictureFault::NotWritten:
        return QStringLiteral("The output file could not be written");
    case TPictureFault::Damaged:
        break;
    }
    return QStringLiteral("The picture is damaged and cannot be read");
}

// One line of a library's message without what the user has no use for.
QString CleanLine(QString line, const QString& path) {
    // Traced with a path ending in foo.png: the line "foo.png: improper image header `foo.png' @
    // error/png.c/ReadPNGImage/123" becomes "improper image header". Separately, "VipsJpeg:
    // Premature end" becomes "Premature end".
    static const QRegularExpression location(QStringLiteral("\\s*@\\s*(error|warning|fatal)/\\S*"));
    static const QRegularExpression emptyQuotes(QStringLiteral("`'|\"\"|''|\\(\\s*\\)"));
    static const QRegularExpression module(QStringLiteral("^[A-Za-z0-9_.-]+:\\s+"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    // What stood before a removed name ("NAME: reason").
    static const QRegularExpression lead(QStringLiteral("^[\\s:;,]+"));
    // The source location goes first, and the full path goes before the bare file name; removing
    // the name first would leave the path's folder part behind.
    line.remove(location);
    if (!path.isEmpty()) {
        line.remove(path);
        line.remove(QFileInfo(path).fileName());
    }
    line.remove(emptyQuotes);
    line.remove(lead);
    // Loops so that stacked prefixes such as "a: b: reason" lose every one of them.
    while (module.match(line).hasMatch())
        line.remove(module);
    line = line.replace(spaces, QStringLiteral(" ")).trimmed();
    // Removals can leave trailing separators, as in "cannot open:".
    while (line.endsWith(QLatin1Char(':')) || line.endsWith(QLatin1Char(',')))
        line.chop(1);
    return line.trimmed();
}

bool IsLibraryError(const std::exception& error) {
    // Only libvips and ImageMagick exceptions are classified. Any other exception keeps its own
    // text.
    return dynamic_cast<const vips::VError*>(&error) != nullptr ||
           dynamic_cast<const Magick::Exception*>(&error) != nullptr;
}
} // namespace

// A missing name counts as Gone only when the folder itself is missing. A permission error counts
// only when the folder really refuses writing. Otherwise the fault is one of this file, not of the
// folder.
TDestinationFault DestinationFaultOf(int code, const QString& folder) {
    switch (code) {
    case ENOSPC:
    case EDQUOT:
        return TDestinationFault::Full;
    case EROFS:
        return TDestinationFault::ReadOnly;
    case ENOENT:
    case ENOTDIR:
        return FolderExists(folder) ? TDestinationFault::None : TDestinationFault::Gone;
    case EACCES:
    case EPERM:
        return ::access(QFile::encodeName(folder).constData(), W_OK) != 0
                   ? TDestinationFault::Denied
                   : TDestinationFault::None;
    default:
        return TDestinationFault::None;
    }
}

TDestinationFault DestinationFaultOf(const QString& folder) {
    if (!FolderExists(folder))
        return TDestinationFault::Gone;
    struct statvfs status {};
    // A file system that tells no sizes (f_blocks 0) is not taken for a full one.
    if (::statvfs(QFile::encodeName(folder).constData(), &status) != 0 || status.f_blocks == 0)
        return TDestinationFault::None;
    if ((status.f_flag & ST_RDONLY) != 0)
        return TDestinationFault::ReadOnly;
    // f_bavail counts the blocks free to unprivileged users; zero means no file can grow there.
    return status.f_bavail == 0 ? TDestinationFault::Full : TDestinationFault::None;
}

QString DestinationFaultText(TDestinationFault fault) {
    switch (fault) {
    case TDestinationFault::Full:
        return QStringLiteral("The destination is full");
    case TDestinationFault::Gone:
        return QStringLiteral("The destination folder no longer exists");
    case TDestinationFault::ReadOnly:
        return QStringLiteral("The destination is read-only");
    case TDestinationFault::Denied:
        return QStringLiteral("The destination folder may not be written to");
    case TDestinationFault::None:
        break;
    }
    return {};
}

QString LibraryDetail(const QString& text, const QString& path) {
    // Takes the first line that is still non-empty after cleaning. A longer line keeps 157
    // characters plus "...", which is exactly MaxDetail.
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        const QString line = CleanLine(raw, path);
        if (line.isEmpty())
            continue;
        if (line.size() <= MaxDetail)
            return line;
        return line.left(MaxDetail - 3) + QStringLiteral("...");
    }
    return {};
}

QString PictureFailureText(const QString& libraryText, const QString& path) {
    const QString reason = FaultReason(Classify(libraryText));
    const QString detail = LibraryDetail(libraryText, path);
    // Example: "The picture is damaged and cannot be read (improper image header)"; with no
    // detail, the reason stands alone.
    return detail.isEmpty() ? reason : reason + QStringLiteral(" (") + detail + QLatin1Char(')');
}

QString PictureFailure(const std::exception& error, const QString& path) {
    if (!IsLibraryError(error))
        return FailureText(error, QStringLiteral("The picture could not be processed"));
    const QString text = QString::fromUtf8(error.what());
    vips_error_clear();
    return PictureFailureText(text, path);
}
