/*
 * Fuzzes the reader of the program's const.dat file. Each input is written as data/const.dat under
 * a scratch program folder and read by LoadProgramInfo, which must accept it, and every one of the
 * sixteen fields listed in Keys must come back as a single line. The record is then rewritten by
 * ConstDat and read again, and ProgramInfoDifferences must find no change. Keys drives both the
 * writer and the one-line check.
 */
#include "FuzzTargets.h"

#include "FuzzRecordCompare.h"
#include "FuzzSupport.h"

#include "settings/ProgramInfo.h"

#include <array>
#include <utility>

namespace {
const QString ProgramFolder = QStringLiteral("program/");
// Larger inputs go unchecked, because the claim that any file is accepted is made only up to this
// size.
constexpr qsizetype MaxConstDatBytes = 1024 * 1024; // larger files are refused

// Pairs each key with the member it holds. Several keys differ from their member names
// (AppPurchaseURL holds PurchaseURL), so the key text, not the member name, is what gets written.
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
    // Values are written raw with no escaping, so the one-line check must pass first; otherwise a
    // value holding a line break would turn into an extra line when rewritten.
    for (const auto& [key, field] : Keys)
        text += QString::fromLatin1(key) + QLatin1Char('=') + info.*field + QStringLiteral("\r\n");
    return text.toUtf8();
}

TResult<TProgramInfo> Load(const QByteArray& bytes) {
    WriteFuzzFile(ProgramFolder + QStringLiteral("data/const.dat"), bytes);
    return LoadProgramInfo(FuzzScratch() + ProgramFolder);
}
} // namespace

void FuzzConstDat(const QByteArray& data) {
    if (data.size() > MaxConstDatBytes)
        return;
    const TResult<TProgramInfo> read = Load(data);
    FuzzCheck(read.ok(), "any small file is program information", read.error());
    for (const auto& [key, field] : Keys)
        FuzzCheck(!(read.value().*field).contains(QLatin1Char('\n')) &&
                      !(read.value().*field).contains(QLatin1Char('\r')),
                  "a value is one line", QString::fromLatin1(key));
    const TResult<TProgramInfo> again = Load(ConstDat(read.value()));
    FuzzCheck(again.ok(), "written program information reads back", again.error());
    const QStringList differences = ProgramInfoDifferences(read.value(), again.value());
    FuzzCheck(differences.isEmpty(), "program information reads back as written",
              differences.join(u' '));
}
