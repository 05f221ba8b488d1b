/*
 * Shared helpers for the fuzz targets. They turn raw input into text fields and picked values,
 * provide a scratch folder for files the readers load, report failures, and check that a name is a
 * usable file name component. FuzzFields splits input at 0xFF bytes and decodes each field as
 * UTF-8, or as low-byte-first UTF-16 when it begins with 0xFE. FuzzScratch makes one temporary
 * folder per process, preferring /dev/shm when it is writable. FuzzFail calls any installed
 * handler, then prints the message and aborts.
 */
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {
constexpr char FieldEnd = '\xFF';
constexpr char Utf16Mark = '\xFE';

// A function-local static, built on its first call.
TFuzzFailureHandler& FailureHandler() {
    static TFuzzFailureHandler handler;
    return handler;
}

template <typename T, std::size_t N>
T Pick(const std::array<T, N>& values, const QString& numbers, int index) {
    // A missing character counts as 0 and picks values[0]. For example, code 65 with N = 8 picks
    // index 1.
    const int code = index < numbers.size() ? numbers[index].unicode() : 0;
    return values[static_cast<std::size_t>(code) % N];
}

QString DecodeField(const QByteArray& field) {
    if (!field.startsWith(Utf16Mark))
        return QString::fromUtf8(field);
    const QByteArray units = field.mid(1);
    QString text;
    // Reads two bytes per unit, low byte first, and drops an odd trailing byte. For example, FE 41
    // 00 gives "A". Lone surrogates can result.
    for (qsizetype i = 0; i + 1 < units.size(); i += 2)
        text += QChar(static_cast<char16_t>(static_cast<unsigned char>(units[i]) |
                                            static_cast<unsigned char>(units[i + 1]) << 8));
    return text;
}
} // namespace

void SetFuzzFailureHandler(TFuzzFailureHandler handler) {
    FailureHandler() = std::move(handler);
}

void FuzzFail(const QString& what) {
    // If the handler returns, the message is still printed and the process aborts.
    if (FailureHandler())
        FailureHandler()(what);
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.toUtf8().constData());
    std::abort();
}

QStringList FuzzFields(const QByteArray& data, int count) {
    QStringList fields;
    qsizetype start = 0;
    // Stops after count fields, so bytes past the count-th separator are ignored. With no further
    // separator, the rest becomes the last field.
    while (fields.size() < count) {
        const qsizetype end = data.indexOf(FieldEnd, start);
        if (end < 0) {
            fields << DecodeField(data.mid(start));
            break;
        }
        fields << DecodeField(data.mid(start, end - start));
        start = end + 1;
    }
    // A short input is padded with empty fields, so "a" with count 3 gives "a", "", "".
    while (fields.size() < count)
        fields << QString();
    return fields;
}

QString FuzzScratch() {
    // Built once, on the first call. QTemporaryDir removes the folder when the static is destroyed
    // at normal exit; after abort the folder stays.
    static const std::unique_ptr<QTemporaryDir> dir = [] {
        const QString shm = QStringLiteral("/dev/shm");
        const QString base = QFileInfo(shm).isWritable() ? shm : QDir::tempPath();
        return std::make_unique<QTemporaryDir>(base + QStringLiteral("/orvelle-fuzz-XXXXXX"));
    }();
    return dir->path() + QLatin1Char('/');
}

QString WriteFuzzFile(const QString& relativePath, const QByteArray& bytes) {
    const QString path = FuzzScratch() + relativePath;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // Truncate stops a shorter input from keeping the tail of an earlier one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        FuzzFail(QStringLiteral("cannot write the scratch file ") + path);
    return path;
}

QByteArray ReadFuzzFile(const QString& path) {
    QFile file(path);
    // A file that can't be opened reads as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString Shown(const QString& text) {
    QString shown;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
            shown += c;
        else
            shown += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + shown + QLatin1Char('"');
}

QString FileNameProblem(const QString& component) {
    if (component.isEmpty())
        return QStringLiteral("the name is empty");
    if (component == QLatin1String(".") || component == QLatin1String(".."))
        return QStringLiteral("the name is ") + component;
    for (const QChar c : component) {
        const char16_t u = c.unicode();
        if (u == u'/')
            return QStringLiteral("a separator in ") + Shown(component);
        // Rejects the C0 controls, DEL and the C1 controls.
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            return QStringLiteral("a control character in ") + Shown(component);
    }
    const QByteArray bytes = component.toUtf8();
    // A lone surrogate does not survive conversion to UTF-8 and back, so the two strings differ.
    if (QString::fromUtf8(bytes) != component)
        return QStringLiteral("not valid Unicode: ") + Shown(component);
    // The 255 limit counts UTF-8 bytes, so 128 two-byte characters (256 bytes) are refused.
    if (bytes.size() > 255)
        return QStringLiteral("%1 bytes: %2").arg(bytes.size()).arg(Shown(component));
    return QString();
}

QString PathInFolderProblem(const QString& path, const QString& folder) {
    // The folder must end in '/' and be a literal prefix of the path. The rest must be one valid
    // component, so "a/b" under the folder fails on the separator.
    if (!folder.endsWith(QLatin1Char('/')) || !path.startsWith(folder))
        return Shown(path) + QStringLiteral(" is not in ") + Shown(folder);
    const QString name = path.mid(folder.size());
    const QString problem = FileNameProblem(name);
    if (!problem.isEmpty())
        return problem;
    const QString clean = QDir::cleanPath(path);
    // Compares the parent of the cleaned path with the cleaned folder, so a folder written with
    // ".." or "//" is judged by where it leads.
    if (clean.left(clean.lastIndexOf(QLatin1Char('/'))) != QDir::cleanPath(folder))
        return Shown(path) + QStringLiteral(" leaves ") + Shown(folder);
    return QString();
}

TImageInfo FuzzImageInfo(const QString& model, const QString& software,
                         const QString& dateTimeOriginal, const QString& numbers) {
    // Each field is picked from a fixed table by one character of numbers. The tables mix ordinary
    // values with zero, negatives, extremes, NaN and infinities.
    static const std::array<int, 8> sizes{1, 2, 40, 4000, 65535, 1000000, 0, 10000000};
    static const std::array<int, 6> depths{1, 8, 16, 32, 0, 64};
    static const std::array<double, 8> dpis{0, 72, 300, -1, 2540, 1e9, 9.2e18, -9.2e18};
    static const std::array<double, 12> exif{-1,   0,     0.004,   2,   1e-300,   1e300,
                                             -0.5, 1e-20, 1.0 / 3, NAN, INFINITY, -INFINITY};
    TImageInfo info;
    info.OriginalWidth = Pick(sizes, numbers, 0);
    info.OriginalHeight = Pick(sizes, numbers, 1);
    info.BitsPerSample = Pick(depths, numbers, 2);
    // A depth divided by 8, so 1 gives 0 and 64 gives 8.
    info.SamplesPerPixel = Pick(depths, numbers, 3) / 8;
    info.DpiX = Pick(dpis, numbers, 4);
    info.DpiY = Pick(dpis, numbers, 5);
    info.EXIF_ExposureTime = Pick(exif, numbers, 6);
    info.EXIF_FNumber = Pick(exif, numbers, 7);
    info.EXIF_FocalLength = Pick(exif, numbers, 8);
    info.EXIF_Model = model;
    info.EXIF_Software = software;
    info.EXIF_DateTimeOriginal = dateTimeOriginal;
    return info;
}
