/*
 * Tests how the key=value program data is parsed and loaded. ParseProgramInfo is fed text straight
 * from a table. LoadProgramInfo reads data/const.dat under a folder and returns a TResult. A
 * missing file, a folder in its place or an oversized file each give a failed result with a
 * message. An empty file or one holding binary bytes still loads, so start-up can go on either
 * way.
 */
#include "settings/ProgramInfo.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
TEST(ProgramInfo, LinesAreSplitAtTheFirstEqualsSign) {
    const struct {
        const char* Name;
        const char* Text;
        // A pointer to a QString member lets one table check any field of TProgramInfo.
        QString TProgramInfo::*Field;
        const char* Expected;
    } cases[] = {
        {"value with equals signs", "AppName=A=B", &TProgramInfo::AppName, "A=B"},
        {"leading space makes another key", " AppName=x", &TProgramInfo::AppName, ""},
        {"key case counts", "appname=x", &TProgramInfo::AppName, ""},
        {"blanks are kept", "AppName= spaced ", &TProgramInfo::AppName, " spaced "},
        {"later line wins", "AppName=first\nAppName=second", &TProgramInfo::AppName, "second"},
        {"line without equals is an empty value", "AppName=x\nAppName", &TProgramInfo::AppName, ""},
        {"settings line skipped", "[Settings]\r\nVersionInfo=1.0.1\r\n", &TProgramInfo::VersionInfo,
         "1.0.1"},
        {"old Mac line breaks", "VersionBuild=1024\rAppHelpURL=h", &TProgramInfo::AppHelpURL, "h"},
        {"purchase key", "AppPurchaseURL=p", &TProgramInfo::PurchaseURL, "p"},
        {"feedback key", "AppFeedbackURL=f", &TProgramInfo::FeedbackURL, "f"},
        {"download FAQ key", "AppDownloadFAQUR=d", &TProgramInfo::DownloadFAQUR, "d"},
        {"purchase FAQ key", "AppPurchaseFAQURL=q", &TProgramInfo::PurchaseFAQURL, "q"},
        {"FAQ key", "AppFAQUR=a", &TProgramInfo::FAQUR, "a"},
        {"field name is not a key", "PurchaseURL=p", &TProgramInfo::PurchaseURL, ""},
    };
    for (const auto& c : cases) {
        // Tags each failing expectation with the case name, since every case runs in the same
        // test.
        SCOPED_TRACE(c.Name);
        TProgramInfo info;
        ParseProgramInfo(QString::fromUtf8(c.Text), info);
        EXPECT_EQ(info.*c.Field, QString::fromUtf8(c.Expected));
    }
}

// Loads the data file from the source tree, so the file that ships must parse with an application
// name and https links.
TEST(ProgramInfo, TheShippedFileNamesThisProgram) {
    const TResult<TProgramInfo> result =
        LoadProgramInfo(QStringLiteral(ORVELLE_SOURCE_DIR) + QLatin1Char('/'));
    ASSERT_TRUE(result.ok()) << result.error().toStdString();
    const TProgramInfo& info = result.value();
    EXPECT_EQ(info.AppName, QStringLiteral("Orvelle Photo Watermark"));
    for (const QString& url :
         {info.AppHelpURL, info.AppPublisherURL, info.AppSupportURL, info.FeedbackURL}) {
        EXPECT_TRUE(url.startsWith(QStringLiteral("https://"))) << url.toStdString();
    }
}

TEST(ProgramInfo, MissingFileIsReportedAndStartUpGoesOn) {
    TTempHome home;
    const QString folder = home.path() + QLatin1Char('/');
    const TResult<TProgramInfo> missing = LoadProgramInfo(folder);
    EXPECT_FALSE(missing.ok());
    // The message joins "\n\r" in that order and names the full path that was tried.
    EXPECT_EQ(missing.error(), QStringLiteral("Can't load program data.\n\rCheck file \"") +
                                   folder + QStringLiteral("data/const.dat\" exists."));

    home.writeFile(QStringLiteral("data/const.dat"), "");
    const TResult<TProgramInfo> empty = LoadProgramInfo(folder);
    ASSERT_TRUE(empty.ok());
    // A successful load carries an empty error, and an empty file leaves every field empty.
    EXPECT_TRUE(empty.error().isEmpty());
    EXPECT_TRUE(empty.value().AppName.isEmpty());
}

TEST(ProgramInfo, UnreadableOrStrangeFilesNeverStopStartUp) {
    TTempHome home;
    const QString folder = home.path() + QLatin1Char('/');
    const QString path = folder + QStringLiteral("data/const.dat");
    // Makes a folder at the file's own path, so the path exists but can't be read as a file.
    ASSERT_TRUE(QDir().mkpath(path));
    EXPECT_FALSE(LoadProgramInfo(folder).ok());
    EXPECT_FALSE(LoadProgramInfo(folder).error().isEmpty());
    // The folder is removed so that writeFile can put a real file at the same path next.
    ASSERT_TRUE(QDir().rmdir(path));

    // A 2 MiB file is refused outright rather than parsed.
    home.writeFile(QStringLiteral("data/const.dat"), QByteArray(2 * 1024 * 1024, 'x'));
    EXPECT_FALSE(LoadProgramInfo(folder).ok());

    home.writeFile(QStringLiteral("data/const.dat"),
                   QByteArray("AppName=\xff\xfe\0bin\0\nVersionInfo=2", 29));
    const TResult<TProgramInfo> binary = LoadProgramInfo(folder);
    ASSERT_TRUE(binary.ok());
    EXPECT_EQ(binary.value().VersionInfo, QStringLiteral("2"));
}
} // namespace
