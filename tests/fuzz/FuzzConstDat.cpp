#include "FuzzTargets.h"

#include "FuzzRecordCompare.h"
#include "FuzzSupport.h"

#include "settings/UnitProgramInfo.h"

#include <array>
#include <utility>

namespace {
const QString ProgramFolder = QStringLiteral("program/");
constexpr qsizetype MaxConstDatBytes = 1024 * 1024; // larger files are refused

const std::array<std::pair<const char*, QString TProgramInfo::*>, 16> Keys{{
    {"AppName", &TProgramInfo::AppName},
    {"AppVerName", &TProgramInfo::AppVerName},
    {"VersionInfo", &TProgramInfo::VersionInfo},
    {"VersionBuild", &TProgramInfo::VersionBuild},
    {"AppCopyright", &TProgramInfo::AppCopyright},
    {"AppPublisher", &TProgramInfo::AppPublisher},
    {"AppHelpURL", &TProgramInfo::AppHelpURL},
    {"AppPublisherURL", &TProgramInfo::AppPublisherURL},
    {"AppSupportURL", &TProgramInfo::AppSupportURL},
    {"AppUpdatesURL", &TProgramInfo::AppUpdatesURL},
    {"SupportMail", &TProgramInfo::SupportMail},
    {"AppPurchaseURL", &TProgramInfo::PurchaseURL},
    {"AppFeedbackURL", &TProgramInfo::FeedbackURL},
    {"AppDownloadFAQUR", &TProgramInfo::DownloadFAQUR},
    {"AppPurchaseFAQURL", &TProgramInfo::PurchaseFAQURL},
    {"AppFAQUR", &TProgramInfo::FAQUR},
}};

QByteArray ConstDat(const TProgramInfo& info) {
    QString text = QStringLiteral("[Settings]\r\n");
    for (const auto& [key, field] : Keys)
        text += QString::fromLatin1(key) + QLatin1Char('=') + info.*field + QStringLiteral("\r\n");
    return text.toUtf8();
}

TProgramInfoResult Load(const QByteArray& bytes) {
    WriteFuzzFile(ProgramFolder + QStringLiteral("data/const.dat"), bytes);
    return LoadProgramInfo(FuzzScratch() + ProgramFolder);
}
} // namespace

void FuzzConstDat(const QByteArray& data) {
    if (data.size() > MaxConstDatBytes)
        return;
    const TProgramInfoResult read = Load(data);
    FuzzCheck(read.Info.has_value() && read.Error.isEmpty(),
              "any small file is program information", read.Error);
    for (const auto& [key, field] : Keys)
        FuzzCheck(!((*read.Info).*field).contains(QLatin1Char('\n')) &&
                      !((*read.Info).*field).contains(QLatin1Char('\r')),
                  "a value is one line", QString::fromLatin1(key));
    const TProgramInfoResult again = Load(ConstDat(*read.Info));
    FuzzCheck(again.Info.has_value(), "written program information reads back", again.Error);
    const QStringList differences = ProgramInfoDifferences(*read.Info, *again.Info);
    FuzzCheck(differences.isEmpty(), "program information reads back as written",
              differences.join(u' '));
}
