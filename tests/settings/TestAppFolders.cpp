/*
 * Tests GetAppFolders and GetLogFilePath. GetAppFolders puts the data folder, named from the
 * program information's AppName, under the temporary home's data folder, with fixed subfolders
 * beneath it. Null program information falls back to a default name. GetLogFilePath gives a plain
 * "log.txt" without information, and otherwise a path in the Log folder, which it creates.
 */
#include "settings/AppFolders.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
TEST(AppFolders, NamedAfterTheProgramInformation) {
    TTempHome home;
    const QString appData = home.dataHome() + QLatin1Char('/');
    const TAppFolders fallback = GetAppFolders(nullptr);
    EXPECT_EQ(fallback.Data, appData + QStringLiteral("Orvelle Photo Watermark/"));
    EXPECT_EQ(fallback.Profile, fallback.Data + QStringLiteral("profile/"));
    EXPECT_EQ(fallback.Preset, fallback.Data + QStringLiteral("profile/preset/"));
    EXPECT_EQ(fallback.Templates, fallback.Data + QStringLiteral("templates/"));
    EXPECT_EQ(fallback.Images, fallback.Data + QStringLiteral("images/"));
    EXPECT_EQ(fallback.Config, fallback.Data + QStringLiteral("config/"));

    TProgramInfo info;
    info.AppName = QStringLiteral("Other Name");
    EXPECT_EQ(GetAppFolders(&info).Data, appData + QStringLiteral("Other Name/"));
    // Empty program information puts the data folder directly in the application data folder.
    const TProgramInfo empty;
    // An empty AppName adds no folder level at all.
    EXPECT_EQ(GetAppFolders(&empty).Data, appData);
}

TEST(AppFolders, LogFileBesideTheDataOrInTheWorkingFolder) {
    TTempHome home;
    EXPECT_EQ(GetLogFilePath(nullptr), QStringLiteral("log.txt"));
    TProgramInfo info;
    info.AppName = QStringLiteral("Orvelle Photo Watermark");
    const QString path = GetLogFilePath(&info);
    EXPECT_EQ(path, GetAppFolders(&info).Log + QStringLiteral("log.txt"));
    EXPECT_TRUE(QFileInfo(GetAppFolders(&info).Log).isDir());
    // Making the log folder creates no other folder, such as Images.
    EXPECT_FALSE(QFileInfo::exists(GetAppFolders(&info).Images));
}
} // namespace
