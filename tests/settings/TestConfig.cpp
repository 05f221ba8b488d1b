#include "settings/UnitConfig.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
class Config : public ::testing::Test {
protected:
    void SetUp() override {
        FFolder = FHome.path() + QStringLiteral("/data/config/");
        FPictures = FHome.path() + QStringLiteral("/Pictures/");
        FImages = FHome.path() + QStringLiteral("/data/images/");
        ASSERT_TRUE(QDir().mkpath(FPictures));
        TAppFolders folders;
        folders.Images = FImages;
        FDefaults = DefaultConfig(folders, FPictures);
    }

    TConfig Load(const QByteArray& ini) {
        FHome.writeFile(QStringLiteral("data/config/config.ini"), ini);
        TConfig config = FDefaults;
        EXPECT_TRUE(LoadConfig(FFolder, config));
        return config;
    }

    QByteArray Saved() const {
        QFile file(FFolder + QStringLiteral("config.ini"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString Folder(const char* name) const {
        const QString path = FHome.path() + QLatin1Char('/') + QLatin1String(name);
        QDir().mkpath(path);
        return path;
    }

    TTempHome FHome;
    QString FFolder;
    QString FPictures;
    QString FImages;
    TConfig FDefaults;
};

TEST_F(Config, FirstStartKeepsTheInitialValues) {
    TConfig config = FDefaults;
    ASSERT_TRUE(LoadConfig(FFolder, config));
    EXPECT_TRUE(QDir(FFolder).exists());
    EXPECT_TRUE(config.RecentFolders.isEmpty());
    EXPECT_TRUE(config.AlwaysShow);
    EXPECT_FALSE(config.DontShowTempDlg);
    EXPECT_FALSE(config.Recursive);
    EXPECT_EQ(config.OpenImageDir, FPictures);
    EXPECT_EQ(config.SelFolderDir, FPictures);
    EXPECT_EQ(config.DesFolderDir, FPictures);
    EXPECT_EQ(config.WatermarkImageDir, FImages);
}

TEST_F(Config, RecentFoldersMostRecentFirstWithoutCaseDuplicates) {
    // Read from Folder8 to Folder0: the entry already listed moves up as it was written.
    const TConfig config = Load("[Folder]\nFolder0=/out/A\nFolder1=/out/B\nFolder2=/OUT/a\n"
                                "Folder3=\nFolder8=/out/last\nFolder9=/out/ignored\n");
    EXPECT_EQ(config.RecentFolders, QStringList({QStringLiteral("/OUT/a"), QStringLiteral("/out/B"),
                                                 QStringLiteral("/out/last")}));
}

TEST_F(Config, NamesMatchWithoutRegardToCase) {
    const TConfig config = Load("[folder]\nFOLDER0=/x\n[ALWAYS SHOW WHEN CONVERSION COMPLETED]\n"
                                "Value=0\n[dont show template dialog]\nVALUE=1\n"
                                "[fselfolderdir]\nrecursive=1\n");
    EXPECT_EQ(config.RecentFolders, QStringList({QStringLiteral("/x")}));
    EXPECT_FALSE(config.AlwaysShow);
    EXPECT_TRUE(config.DontShowTempDlg);
    EXPECT_TRUE(config.Recursive);
}

TEST_F(Config, BooleansAreNumbers) {
    const struct {
        const char* Value;
        bool Expected; // the default is true
    } cases[] = {{"1", true},     {"0", false},   {"7", true},    {"-1", true},
                 {"$0", false},   {"0x10", true}, {" 0 ", false}, {"yes", true},
                 {"false", true}, {"", true},     {"0.0", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Value);
        const TConfig config =
            Load(QByteArray("[Always show when conversion completed]\nvalue=") + c.Value + "\n");
        EXPECT_EQ(config.AlwaysShow, c.Expected);
    }
}

TEST_F(Config, InitDirMustNameAnExistingFolder) {
    const QString logos = Folder("Logos");
    const TConfig config = Load(QStringLiteral("[FWatermarkImageDir]\nInitDir=%1\n"
                                               "[FOpenImageDir]\nInitDir=%2/deleted\n"
                                               "[FSelFolderDir]\nInitDir=\n"
                                               "[FDesFolderDir]\nInitDir=%2/Logos/../Logos\n")
                                    .arg(logos, FHome.path())
                                    .toUtf8());
    EXPECT_EQ(config.WatermarkImageDir, logos);
    EXPECT_EQ(config.OpenImageDir, FPictures);
    EXPECT_EQ(config.SelFolderDir, FPictures);
    EXPECT_EQ(config.DesFolderDir, FHome.path() + QStringLiteral("/Logos/../Logos"));
}

TEST_F(Config, SaveWritesKeyValueLinesInTheirOrder) {
    TConfig config = FDefaults;
    config.RecentFolders = {Folder("Out/Web"), Folder("Out")};
    config.AlwaysShow = false;
    config.WatermarkImageDir = Folder("Logos");
    config.OpenImageDir = QStringLiteral("/photos ü");
    config.Recursive = true;
    ASSERT_TRUE(SaveConfig(FFolder, config));
    const QString home = FHome.path();
    EXPECT_EQ(QString::fromUtf8(Saved()).toStdString(),
              QStringLiteral("[Folder]\nFolder0=%1/Out/Web\nFolder1=%1/Out\n\n\n"
                             "[Always show when conversion completed]\nvalue=0\n\n\n"
                             "[Dont show template dialog]\nvalue=0\n\n\n"
                             "[FWatermarkImageDir]\nInitDir=%1/Logos\n\n\n"
                             "[FOpenImageDir]\nInitDir=/photos ü\n\n\n"
                             "[FSelFolderDir]\nInitDir=%2\nRecursive=1\n\n\n"
                             "[FDesFolderDir]\nInitDir=%2\n\n\n"
                             "[Reopen the last image list]\nvalue=0\n")
                  .arg(home, FPictures)
                  .toStdString());

    TConfig read = FDefaults;
    ASSERT_TRUE(LoadConfig(FFolder, read));
    EXPECT_EQ(read.RecentFolders, config.RecentFolders);
    EXPECT_FALSE(read.AlwaysShow);
    EXPECT_TRUE(read.Recursive);
    EXPECT_EQ(read.WatermarkImageDir, config.WatermarkImageDir);
}

TEST_F(Config, SaveKeepsOtherEntriesAndLeavesOutLineBreaks) {
    FHome.writeFile(QStringLiteral("data/config/config.ini"),
                    "[Folder]\nFolder0=/old0\nFolder1=/old1\nFolder2=/old2\n[Mine]\nkey=kept\n");
    TConfig config = FDefaults;
    config.RecentFolders = {QStringLiteral("/new\n[Dont show template dialog]\nvalue=1"),
                            QStringLiteral("/new")};
    ASSERT_TRUE(SaveConfig(FFolder, config));
    const QByteArray saved = Saved();
    EXPECT_TRUE(saved.startsWith("[Folder]\nFolder0=/new\nFolder1=/old1\nFolder2=/old2\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("[Mine]\nkey=kept\n"));
    TConfig read = FDefaults;
    ASSERT_TRUE(LoadConfig(FFolder, read));
    EXPECT_FALSE(read.DontShowTempDlg);
}

TEST_F(Config, MalformedFilesGiveTheDefaults) {
    const QByteArray cases[] = {
        QByteArray("\x00\x01\x02\xff\xfe[", 6),
        "[Always show when conversion completed\nvalue=0",
        "value=0\n=\n[\n]\n[[x]]\n",
        QByteArray("\xef\xbb\xbf[Dont show template dialog]\nvalue=abc\n"),
        QByteArray(2 * 1024 * 1024, '['),
    };
    for (const QByteArray& ini : cases) {
        SCOPED_TRACE(ini.left(20).toHex().toStdString());
        const TConfig config = Load(ini);
        EXPECT_TRUE(config.AlwaysShow);
        EXPECT_FALSE(config.DontShowTempDlg);
        EXPECT_TRUE(config.RecentFolders.isEmpty());
    }
}

TEST_F(Config, TheWindowsPlaceComesBackAsItWasLeft) {
    TConfig config = FDefaults;
    config.ReopenImageList = true;
    config.WindowGeometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03=+/\n", 10);
    config.WindowPage = 4;
    config.StripHeight = 150;
    ASSERT_TRUE(SaveConfig(FFolder, config));
    EXPECT_TRUE(Saved().contains("[Window]\nGeometry=AdnQywADPSsvCg==\nPage=4\nStripHeight=150\n"))
        << Saved().toStdString();
    TConfig read = FDefaults;
    ASSERT_TRUE(LoadConfig(FFolder, read));
    EXPECT_TRUE(read.ReopenImageList);
    EXPECT_EQ(read.WindowGeometry, config.WindowGeometry);
    EXPECT_EQ(read.WindowPage, 4);
    EXPECT_EQ(read.StripHeight, 150);
}

TEST_F(Config, UnreadableWindowValuesAreLeftOut) {
    const TConfig config = Load("[Reopen the last image list]\nvalue=x\n"
                                "[Window]\nGeometry=!!!\nPage=two\nStripHeight=99999999999\n");
    EXPECT_FALSE(config.ReopenImageList);
    EXPECT_TRUE(config.WindowGeometry.isEmpty());
    EXPECT_EQ(config.WindowPage, std::nullopt);
    EXPECT_EQ(config.StripHeight, std::nullopt);
}

TEST_F(Config, AFolderThatCannotBeCreatedReadsAndWritesNothing) {
    const QString blocked = FHome.writeFile(QStringLiteral("blocked")) + QStringLiteral("/config/");
    TConfig config = FDefaults;
    EXPECT_FALSE(LoadConfig(blocked, config));
    EXPECT_FALSE(SaveConfig(blocked, config));
}

TEST(RecentFolders, AConversionPutsItsFolderFirstAndKeepsEight) {
    QStringList list;
    for (int i = 8; i >= 1; --i)
        AddRecentFolder(list, QStringLiteral("/f%1").arg(i));
    ASSERT_EQ(list.size(), 8);
    AddRecentFolder(list, QStringLiteral("/F5"));
    EXPECT_EQ(list.first(), QStringLiteral("/f5"));
    EXPECT_EQ(list.size(), 8);
    AddRecentFolder(list, QStringLiteral("/new"));
    EXPECT_EQ(list.size(), 8);
    EXPECT_EQ(list.first(), QStringLiteral("/new"));
    EXPECT_FALSE(list.contains(QStringLiteral("/f8")));
}
} // namespace
