/*
 * Reads data/const.dat into a TProgramInfo. LoadProgramInfo checks that the path is a readable
 * regular file, caps it at 1 MiB and decodes it as UTF-8. ParseProgramInfo splits the text into
 * lines and matches each line's key against a table of member pointers, storing the value in the
 * field that the key names.
 */
#include "settings/ProgramInfo.h"

#include "core/Utility.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace {
constexpr qint64 MaxProgramInfoBytes = 1024 * 1024;

struct TKeyField {
    const char* Key;
    // A pointer to a member lets one loop fill whichever of the sixteen fields the key selects.
    QString TProgramInfo::*Field;
};

// In the order the keys are compared.
const std::array<TKeyField, 16> KeyFields{{
    {"AppName", &TProgramInfo::AppName},
    {"AppVerName", &TProgramInfo::AppVerName},
    {"VersionInfo", &TProgramInfo::VersionInfo},
    {"VersionBuild", &TProgramInfo::VersionBuild},
    {"AppCopyright", &TProgramInfo::AppCopyright},
    {"AppPublisher", &TProgramInfo::AppPublisher},
    {"AppPublisherURL", &TProgramInfo::AppPublisherURL},
    {"AppHelpURL", &TProgramInfo::AppHelpURL},
    {"AppSupportURL", &TProgramInfo::AppSupportURL},
    {"AppUpdatesURL", &TProgramInfo::AppUpdatesURL},
    {"SupportMail", &TProgramInfo::SupportMail},
    {"AppPurchaseURL", &TProgramInfo::PurchaseURL},
    {"AppFAQUR", &TProgramInfo::FAQUR},
    {"AppDownloadFAQUR", &TProgramInfo::DownloadFAQUR},
    {"AppPurchaseFAQURL", &TProgramInfo::PurchaseFAQURL},
    {"AppFeedbackURL", &TProgramInfo::FeedbackURL},
}};

QString CantLoad(const QString& path) {
    return QStringLiteral("Can't load program data.\n\rCheck file \"%1\" exists.").arg(path);
}
} // namespace

void ParseProgramInfo(const QString& text, TProgramInfo& info) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    // Because "\r\n" is tried before the single characters, a CRLF ending counts as one break and
    // does not produce an extra empty line.
    for (const QString& line : text.split(lineBreak)) {
        if (line == QLatin1String("[Settings]"))
            continue;
        const QString key = KeyOfPair(line);
        for (const TKeyField& entry : KeyFields) {
            if (key == QLatin1String(entry.Key)) {
                // A key that appears again overwrites the earlier value, so the last occurrence
                // wins.
                info.*entry.Field = ValueOfPair(line);
                break;
            }
        }
    }
}

TResult<TProgramInfo> LoadProgramInfo(const QString& programFolder) {
    const QString path = programFolder + QStringLiteral("data/const.dat");
    if (!QFileInfo::exists(path))
        return TFailure{CantLoad(path)};
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return TFailure{
            QStringLiteral("Can't load program data.\n\rCan't read file \"%1\".").arg(path)};
    // Reading one byte past the limit tells a file of exactly 1 MiB apart from a larger one.
    const QByteArray bytes = file.read(MaxProgramInfoBytes + 1);
    if (bytes.size() > MaxProgramInfoBytes)
        return TFailure{
            QStringLiteral("Can't load program data.\n\rThe file \"%1\" is too large.").arg(path)};
    TProgramInfo info;
    ParseProgramInfo(QString::fromUtf8(bytes), info);
    return info;
}
