/*
 * Collects file-system and geometry helpers: recognizing image and XML files by their lower-cased
 * last extension, creating and probing folders and files on POSIX paths, choosing clash-free
 * output names, reading file times and sizes with a fallback date, and fitting a w x h picture
 * into a box in three ways. The functions share no state; FileNameOfPath underlies the extension
 * checks, and ForceFolders runs before CreateEmptyFile opens its file and before GetSpecialFolder
 * returns a folder.
 */
#include "core/Utility.h"

#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace {
const QChar Separator = QLatin1Char('/');

// Looks only at the last path component, so a dot in a folder name is ignored: "/a.b/c" gives
// empty, "/x/Photo.JPG" gives ".jpg".
QString LowerSuffixWithDot(const QString& path) {
    const QString name = FileNameOfPath(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot).toLower();
}

int TruncatedSide(int side, double ratio) {
    const long double scaled = static_cast<long double>(side) * static_cast<long double>(ratio);
    // Truncates toward zero and lifts a zero result to 1, so a thin source keeps one pixel: side 3
    // at ratio 0.2 is 0.6, truncated to 0, returned as 1.
    const long long truncated = static_cast<long long>(std::trunc(scaled));
    return truncated == 0 ? 1 : static_cast<int>(truncated);
}

// side * num / den rounded down or up, at least 1; in whole numbers, so that the side that
// meets the box meets it exactly.
int FloorScaled(int side, int num, int den) {
    // The product is taken in 64 bits before dividing; e.g. side 200, num 100, den 400 gives 20000
    // / 400 = 50.
    return static_cast<int>(std::max(1LL, static_cast<long long>(side) * num / den));
}

int CeilScaled(int side, int num, int den) {
    const long long product = static_cast<long long>(side) * num;
    // Adding den - 1 rounds up: side 301, num 200, den 600 gives (60200 + 599) / 600 = 101 instead
    // of 100.
    return static_cast<int>(std::max(1LL, (product + den - 1) / den));
}

// Whether boxW / w is at least boxH / h, compared without division.
bool WidthRatioLarger(int w, int h, int boxW, int boxH) {
    // E.g. 400x200 into 100x100: 100 * 200 = 20000 is below 100 * 400 = 40000, so the result is
    // false and the width is the limiting side.
    return static_cast<long long>(boxW) * h >= static_cast<long long>(boxH) * w;
}

QDateTime FileTimeOrOrigin(const QFileInfo& info, const QDateTime& time) {
    return info.exists() && time.isValid() ? time.toLocalTime() : DateTimeOrigin();
}
} // namespace

const QStringList& SupportedImageExtensions() {
    // contains is case-sensitive, so each entry must stay lower case with its dot, the form
    // LowerSuffixWithDot returns.
    static const QStringList extensions{
        // the readable types of the add dialog, in the order tested
        QStringLiteral(".tif"), QStringLiteral(".gif"), QStringLiteral(".jpg"),
        QStringLiteral(".pcx"), QStringLiteral(".bmp"), QStringLiteral(".ico"),
        QStringLiteral(".cur"), QStringLiteral(".png"), QStringLiteral(".dcm"),
        QStringLiteral(".wmf"), QStringLiteral(".emf"), QStringLiteral(".tga"),
        QStringLiteral(".pxm"), QStringLiteral(".wbmp"), QStringLiteral(".jp2"),
        QStringLiteral(".j2k"), QStringLiteral(".dcx"), QStringLiteral(".crw"),
        QStringLiteral(".psd"), QStringLiteral(".iev"), QStringLiteral(".lyr"),
        QStringLiteral(".all"), QStringLiteral(".wdp"), QStringLiteral(".avi"),
        QStringLiteral(".mpg"), QStringLiteral(".wmv"), QStringLiteral(".dpx"),
        QStringLiteral(".fits"), QStringLiteral(".fpx"), QStringLiteral(".hdf"),
        QStringLiteral(".mat"), QStringLiteral(".miff"), QStringLiteral(".mtv"),
        QStringLiteral(".palm"), QStringLiteral(".pcl"), QStringLiteral(".pict"),
        QStringLiteral(".pix"), QStringLiteral(".pwp"), QStringLiteral(".rla"),
        QStringLiteral(".sgi"), QStringLiteral(".sun"), QStringLiteral(".svg"),
        QStringLiteral(".ttf"), QStringLiteral(".vocar"), QStringLiteral(".viff"),
        QStringLiteral(".xbm"), QStringLiteral(".xcf"), QStringLiteral(".xpm"),
        // ordinary photographs under their other common names, and camera RAW
        QStringLiteral(".jpeg"), QStringLiteral(".jpe"), QStringLiteral(".tiff"),
        QStringLiteral(".webp"), QStringLiteral(".heic"), QStringLiteral(".heif"),
        QStringLiteral(".avif"), QStringLiteral(".jxl"), QStringLiteral(".cr2"),
        QStringLiteral(".cr3"), QStringLiteral(".nef"), QStringLiteral(".arw"),
        QStringLiteral(".dng"), QStringLiteral(".orf"), QStringLiteral(".rw2"),
        QStringLiteral(".raf"), QStringLiteral(".pef"), QStringLiteral(".srw")};
    return extensions;
}

bool IsSupportedImageFile(const QString& path) {
    const QString ext = LowerSuffixWithDot(path);
    return !ext.isEmpty() && SupportedImageExtensions().contains(ext);
}

QString IncludeTrailingSlash(const QString& text) {
    // Empty text stays empty instead of becoming "/", the root.
    if (text.isEmpty() || text.endsWith(Separator))
        return text;
    return text + Separator;
}

bool ListContains(const QString& text, const QStringList& list) {
    return list.contains(text, Qt::CaseSensitive);
}

bool CanOverwriteFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return false;
    // access() checks write permission with the real user and group IDs; encodeName gives the path
    // in the local 8-bit encoding the call expects.
    return ::access(QFile::encodeName(path).constData(), W_OK) == 0;
}

QString MakeUniqueName(const QString& folder, const QString& ext, const QString& name, int n,
                       const QStringList& planned) {
    // Counts up from n until a free name appears; the number is padded to three digits, so from
    // 1000 on it takes four. planned holds full paths treated as taken though not on disk. E.g.
    // "img", n 1, with img_001.jpg present gives "img_002".
    for (;; ++n) {
        const QString candidate =
            name + QLatin1Char('_') + QString::number(n).rightJustified(3, QLatin1Char('0'));
        const QString path = folder + candidate + ext;
        if (!QFileInfo::exists(path) && !ListContains(path, planned))
            return candidate;
    }
}

QString FileNameWithoutExt(const QString& path) {
    // No dot gives empty. With no separator before the dot lastIndexOf yields -1, so the name
    // starts at 0: "/x/photo.jpg" and "photo.jpg" both give "photo".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return QString();
    const qsizetype separator = path.lastIndexOf(Separator, dot);
    return path.mid(separator + 1, dot - separator - 1);
}

TDestinationCode CheckDestinationFolder(const QString& path) {
    const QString folder = path.trimmed();
    if (folder.isEmpty())
        return dcEmpty;
    if (!QFileInfo(folder).isDir())
        return dcMissing;
    // Another process may probe the same folder at once: a name taken meanwhile is no refusal.
    QString probe = folder + QStringLiteral("/0.a@m0");
    for (;;) {
        QFile file(probe);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            file.remove();
            return dcUsable;
        }
        if (!QFileInfo::exists(probe))
            return dcNotWritable;
        probe += QLatin1Char('0');
    }
}

bool CreateEmptyFile(const QString& path) {
    // Makes the parent folders first; an existing file is truncated to zero bytes, and it is
    // closed when file leaves scope.
    if (!ForceFolders(QFileInfo(path).path()))
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate);
}

bool ForceFolders(const QString& path) {
    if (path.isEmpty())
        return false;
    const bool absolute = path.startsWith(Separator);
    // Empty components are skipped, so "//a//b/" is built as "/a", then "/a/b".
    const QStringList components = path.split(Separator, Qt::SkipEmptyParts);
    QString current = absolute ? QString(Separator) : QString();
    for (const QString& component : components) {
        current += component;
        // Another process may make the same folder meanwhile: it is there all the same.
        if (!QFileInfo(current).isDir() && !QDir().mkdir(current) && !QFileInfo(current).isDir())
            return false;
        current += Separator;
    }
    return QFileInfo(path).isDir();
}

QString KeyOfPair(const QString& text) {
    // Splits at the first '=': "a=b=c" has key "a" and value "b=c"; without '=' the whole text is
    // the key and the value is empty.
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return eq < 0 ? text : text.left(eq);
}

QString ValueOfPair(const QString& text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : text.mid(eq + 1);
}

QString FileNameOfPath(const QString& path) {
    return path.mid(path.lastIndexOf(Separator) + 1);
}

QString ShortenText(const QString& text, int n, TShortenSide side) {
    // Text of at most n - 3 characters is returned as is; longer text keeps n - 6 characters
    // beside the dots. E.g. n 10 with 12 characters gives 4 characters plus "...", 7 in all.
    if (n < 3 || text.size() <= n - 3)
        return text;
    const QString dots = QStringLiteral("...");
    if (side == ssKeepEnd)
        return dots + text.right(n - 6);
    return text.left(n - 6) + dots;
}

QString GetProgramFolder() {
    return ProgramFolderOf(QCoreApplication::applicationDirPath());
}

QString GetSpecialFolder(int folderId) {
    QStandardPaths::StandardLocation location;
    // Maps the enum values to Qt standard locations; any other id gives an empty string.
    switch (folderId) {
    case sfAppData:
        location = QStandardPaths::GenericDataLocation;
        break;
    case sfPictures:
        location = QStandardPaths::PicturesLocation;
        break;
    case sfTemplates:
        location = QStandardPaths::TemplatesLocation;
        break;
    default:
        return QString();
    }
    const QString folder = QStandardPaths::writableLocation(location);
    // The folder is made when missing; failing that, or with no location known, the result is
    // empty.
    if (folder.isEmpty() || !ForceFolders(folder))
        return QString();
    return IncludeTrailingSlash(folder);
}

QDateTime DateTimeOrigin() {
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0), Qt::LocalTime);
}

QDateTime GetFileModifiedTime(const QString& path) {
    const QFileInfo info(path);
    return FileTimeOrOrigin(info, info.lastModified());
}

QDateTime GetFileCreatedTime(const QString& path) {
    const QFileInfo info(path);
    // Not every file system records a birth time; the change time stands in for it.
    const QDateTime birth = info.birthTime();
    return FileTimeOrOrigin(info, birth.isValid() ? birth : info.metadataChangeTime());
}

quint64 GetFileSize(const QString& path) {
    const QFileInfo info(path);
    return info.isFile() ? static_cast<quint64>(info.size()) : 0;
}

QSize Fit(int w, int h, int boxW, int boxH) {
    if (w == 0 || h == 0)
        return {boxW, boxH};
    // Both ratios are taken and the smaller kept so both sides fit: 400x200 into 100x100 has 0.25
    // and 0.5, giving 100x50.
    const long double rw = static_cast<long double>(boxW) / w;
    const long double rh = static_cast<long double>(boxH) / h;
    // The ratio is kept as a double, so the constrained side is often a pixel short.
    const double ratio = static_cast<double>(std::min(rw, rh));
    return {TruncatedSide(w, ratio), TruncatedSide(h, ratio)};
}

QSize FitInside(int w, int h, int boxW, int boxH) {
    if (w <= 0 || h <= 0)
        return {boxW, boxH};
    // Here the height limits: 200x400 into 100x100 has 40000 >= 20000, so height 100 and width 200
    // * 100 / 400 = 50.
    if (WidthRatioLarger(w, h, boxW, boxH))
        return {FloorScaled(w, boxH, h), std::max(1, boxH)};
    return {std::max(1, boxW), FloorScaled(h, boxW, w)};
}

QSize FitCover(int w, int h, int boxW, int boxH) {
    if (w <= 0 || h <= 0)
        return {boxW, boxH};
    if (WidthRatioLarger(w, h, boxW, boxH))
        return {std::max(1, boxW), CeilScaled(h, boxW, w)};
    return {CeilScaled(w, boxH, h), std::max(1, boxH)};
}

bool IsXmlFile(const QString& path) {
    return LowerSuffixWithDot(path) == QLatin1String(".xml");
}
