/*
 * Tests LoadConfig and SaveConfig on config.ini in a given folder, and AddRecentFolder. Loading
 * lays the file's values over a copy of DefaultConfig's values: section and key names match in any
 * case, and unreadable values leave the default in place. A file that cannot be read is renamed
 * aside with a message, and loading goes on with the defaults. Saving writes the sections in a
 * fixed order, keeps sections it does not own and drops recent folders that contain line breaks.
 */
#include "settings/Config.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <iostream>

namespace {
class Config : public ::testing::Test {
protected:
    // The pictures folder is created because the defaults point the open, select and destination
    // folders at it, and Images is the watermark image default.
    void SetUp() override {
        FFolder = FHome.path() + QStringLiteral("/data/config/");
        FPictures = FHome.path() + QStringLiteral("/Pictures/");
        FImages = FHome.path() + QStringLiteral("/data/images/");
        ASSERT_TRUE(QDir().mkpath(FPictures));
        TAppFolders folders;
        folders.Images = FImages;
        FDefaults = DefaultConfig(folders, FPictures);
    }

    // Each load starts from a fresh copy of the defaults and must report success.
    TConfig Load(const QByteArray& ini) {
        FHome.writeFile(QStringLiteral("data/config/config.ini"), ini);
        TConfig config = FDefaults;
        EXPECT_TRUE(LoadConfig(FFolder, config).ok());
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
    ASSERT_TRUE(LoadConfig(FFolder, config).ok());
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
    // A missing folder and an empty value both keep the pictures default. An existing folder is
    // stored exactly as written, with ".." left in place.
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
    // The saved text is compared in full. Each section is followed by two blank lines, and
    // Recursive belongs to FSelFolderDir. OpenImageDir is written as given even though it names no
    // folder.
    TConfig config = FDefaults;
    config.RecentFolders = {Folder("Out/Web"), Folder("Out")};
    config.AlwaysShow = false;
    config.WatermarkImageDir = Folder("Logos");
    config.OpenImageDir = QStringLiteral("/photos ü");
    config.Recursive = true;
    ASSERT_TRUE(SaveConfig(FFolder, config).ok());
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
    ASSERT_TRUE(LoadConfig(FFolder, read).ok());
    EXPECT_EQ(read.RecentFolders, config.RecentFolders);
    EXPECT_FALSE(read.AlwaysShow);
    EXPECT_TRUE(read.Recursive);
    EXPECT_EQ(read.WatermarkImageDir, config.WatermarkImageDir);
}

TEST_F(Config, SaveKeepsOtherEntriesAndLeavesOutLineBreaks) {
    FHome.writeFile(QStringLiteral("data/config/config.ini"),
                    "[Folder]\nFolder0=/old0\nFolder1=/old1\nFolder2=/old2\n[Mine]\nkey=kept\n");
    TConfig config = FDefaults;
    // The first entry holds a line break followed by a section of its own; only "/new" reaches
    // Folder0, so the injected line never takes effect. Folder1 and Folder2 from the old file are
    // not overwritten, and the unknown section Mine stays.
    config.RecentFolders = {QStringLiteral("/new\n[Dont show template dialog]\nvalue=1"),
                            QStringLiteral("/new")};
    ASSERT_TRUE(SaveConfig(FFolder, config).ok());
    const QByteArray saved = Saved();
    EXPECT_TRUE(saved.startsWith("[Folder]\nFolder0=/new\nFolder1=/old1\nFolder2=/old2\n"))
        << saved.toStdString();
    EXPECT_TRUE(saved.contains("[Mine]\nkey=kept\n"));
    TConfig read = FDefaults;
    ASSERT_TRUE(LoadConfig(FFolder, read).ok());
    EXPECT_FALSE(read.DontShowTempDlg);
}

TEST_F(Config, MalformedFilesGiveTheDefaults) {
    // Each malformed file still loads successfully and leaves the defaults: binary bytes, an
    // unclosed section, keys outside any section, a byte-order mark with a non-numeric value, and
    // 2 MB of brackets.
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
    // The geometry bytes include a line break and '=', so they only survive the ini round trip in
    // encoded form.
    config.WindowGeometry = QByteArray("\x01\xd9\xd0\xcb\x00\x03=+/\n", 10);
    config.WindowPage = 4;
    config.StripHeight = 150;
    ASSERT_TRUE(SaveConfig(FFolder, config).ok());
    EXPECT_TRUE(Saved().contains("[Window]\nGeometry=AdnQywADPSsvCg==\nPage=4\nStripHeight=150\n"))
        << Saved().toStdString();
    TConfig read = FDefaults;
    ASSERT_TRUE(LoadConfig(FFolder, read).ok());
    EXPECT_TRUE(read.ReopenImageList);
    EXPECT_EQ(read.WindowGeometry, config.WindowGeometry);
    EXPECT_EQ(read.WindowPage, 4);
    EXPECT_EQ(read.StripHeight, 150);
}

TEST_F(Config, UnreadableWindowValuesAreLeftOut) {
    // An unreadable ReopenImageList value keeps false. Geometry that does not decode stays empty.
    // A page that is not a number, and a strip height too large for an int, stay unset.
    const TConfig config = Load("[Reopen the last image list]\nvalue=x\n"
                                "[Window]\nGeometry=!!!\nPage=two\nStripHeight=99999999999\n");
    EXPECT_FALSE(config.ReopenImageList);
    EXPECT_TRUE(config.WindowGeometry.isEmpty());
    EXPECT_EQ(config.WindowPage, std::nullopt);
    EXPECT_EQ(config.StripHeight, std::nullopt);
}

TEST_F(Config, AFolderThatCannotBeCreatedReadsAndWritesNothing) {
    // A plain file named "blocked" stands where a folder would have to be, so the config folder
    // beneath it cannot be created.
    const QString blocked = FHome.writeFile(QStringLiteral("blocked")) + QStringLiteral("/config/");
    TConfig config = FDefaults;
    EXPECT_FALSE(LoadConfig(blocked, config).ok());
    const TResult<> saved = SaveConfig(blocked, config);
    ASSERT_FALSE(saved.ok());
    // The save error names the folder it could not use.
    EXPECT_TRUE(saved.error().contains(blocked)) << saved.error().toStdString();
}

// The type of the entry at path: regular file, folder or FIFO.
mode_t EntryType(const QString& path) {
    struct stat status {};
    // lstat does not follow symbolic links; a missing entry gives 0.
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

QByteArray FileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList SetAsideNames(const QString& folder) {
    // System and Hidden are included so that set-aside FIFOs and folders are listed too. The list
    // is sorted by name, and the two-file test relies on that order listing the first kept file
    // first.
    return QDir(folder).entryList({QStringLiteral("config.ini.unreadable-*")},
                                  QDir::AllEntries | QDir::System | QDir::Hidden, QDir::Name);
}

// A config.ini the program cannot read is kept under another name, with a message, and the
// program goes on with the defaults; what it saves later never lands on the kept file.
TEST_F(Config, AFileThatCannotBeReadIsKeptAsideWithAMessage) {
    const QString path = FFolder + QStringLiteral("config.ini");
    const QByteArray recent = "[Folder]\nFolder0=/out/kept\n";
    // Each bad file starts with a valid recent-folder line, so an empty recent list proves that
    // nothing from it was read.
    const QByteArray tooLarge = recent + QByteArray(2 * 1024 * 1024, '#');
    const QByteArray binary = recent + QByteArray("\x00\xff\xfe\x01", 4);
    const struct {
        const char* Name;
        std::function<void()> Make;
        const char* Reason;
        mode_t Type;
        QByteArray Bytes; // what a kept file holds
    } cases[] = {
        {"over the size limit",
         [&] { FHome.writeFile(QStringLiteral("data/config/config.ini"), tooLarge); },
         "larger than 1 MB", S_IFREG, tooLarge},
        {"binary garbage",
         [&] { FHome.writeFile(QStringLiteral("data/config/config.ini"), binary); },
         "not a text file", S_IFREG, binary},
        {"a folder",
         [&] { QDir().mkpath(path + QStringLiteral("/inside")); },
         "not a regular file",
         S_IFDIR,
         {}},
        {"a FIFO",
         [&] { ::mkfifo(QFile::encodeName(path).constData(), 0600); },
         "not a regular file",
         S_IFIFO,
         {}},
        {"an unreadable file",
         [&] {
             FHome.writeFile(QStringLiteral("data/config/config.ini"), recent);
             QFile::setPermissions(path, QFileDevice::WriteOwner);
         },
         "cannot be opened", S_IFREG, recent},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case starts from an empty config folder, so only that case's set-aside entry is
        // counted.
        QDir(FFolder).removeRecursively();
        QDir().mkpath(FFolder);
        c.Make();
        const bool unreadable = std::string(c.Reason) == "cannot be opened";
        // A user who can open a file without read permission cannot produce the "cannot be opened"
        // case, so it is left out for that user.
        if (unreadable && QFile(path).open(QIODevice::ReadOnly)) {
            std::cout << "[   NOTE   ] " << c.Name << " left out: this user reads every file\n";
            continue;
        }
        TConfig config = FDefaults;
        // Loading still succeeds; its value is the message about the file that was set aside.
        const TResult<QString> loaded = LoadConfig(FFolder, config);
        ASSERT_TRUE(loaded.ok());
        EXPECT_TRUE(config.RecentFolders.isEmpty());
        const QStringList aside = SetAsideNames(FFolder);
        ASSERT_EQ(aside.size(), 1);
        const QString kept = FFolder + aside[0];
        EXPECT_EQ(EntryType(kept), c.Type);
        if (c.Type == S_IFREG) {
            // The kept file's read permission is restored so that its bytes can be compared.
            QFile::setPermissions(kept, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            EXPECT_EQ(FileBytes(kept), c.Bytes);
        }
        const QString& message = loaded.value();
        EXPECT_TRUE(message.contains(QLatin1String(c.Reason))) << message.toStdString();
        EXPECT_TRUE(message.contains(kept)) << message.toStdString();
        // Saving afterwards writes a new regular config.ini and creates no further set-aside
        // entry.
        ASSERT_TRUE(SaveConfig(FFolder, config).ok());
        EXPECT_EQ(EntryType(path), S_IFREG);
        EXPECT_EQ(SetAsideNames(FFolder), aside);
    }
}

TEST_F(Config, AnEarlierKeptFileIsNeverReplaced) {
    // Each load sets its bad file aside under its own name; the second never replaces the first.
    const QByteArray first("first\0", 6);
    const QByteArray second("second\0", 7);
    TConfig config = FDefaults;
    FHome.writeFile(QStringLiteral("data/config/config.ini"), first);
    ASSERT_FALSE(LoadConfig(FFolder, config).value().isEmpty());
    FHome.writeFile(QStringLiteral("data/config/config.ini"), second);
    ASSERT_FALSE(LoadConfig(FFolder, config).value().isEmpty());
    const QStringList aside = SetAsideNames(FFolder);
    ASSERT_EQ(aside.size(), 2);
    EXPECT_EQ(FileBytes(FFolder + aside[0]), first);
    EXPECT_EQ(FileBytes(FFolder + aside[1]), second);
}

// Where the file cannot be moved, it stays, and nothing is written over it.
TEST_F(Config, AFileThatCannotBeMovedIsNotWrittenOver) {
    const QByteArray binary("\x00\x01", 2);
    FHome.writeFile(QStringLiteral("data/config/config.ini"), binary);
    // With only read and search permission on the folder, the file cannot be renamed there. The
    // probe shows whether this user can still write into the folder.
    QFile::setPermissions(FFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    const bool bound = !QFile(FFolder + QStringLiteral("probe")).open(QIODevice::WriteOnly);
    TConfig config = FDefaults;
    const TResult<QString> loaded = LoadConfig(FFolder, config);
    const bool saved = SaveConfig(FFolder, config).ok();
    // Write permission is given back before any skip or assertion, so the temporary home can still
    // be removed.
    QFile::setPermissions(FFolder,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    if (!bound)
        GTEST_SKIP() << "this user writes into every folder";
    ASSERT_TRUE(loaded.ok());
    EXPECT_TRUE(loaded.value().contains(QLatin1String("could not be renamed")))
        << loaded.value().toStdString();
    EXPECT_FALSE(saved);
    EXPECT_EQ(FileBytes(FFolder + QStringLiteral("config.ini")), binary);
}

TEST(RecentFolders, AConversionPutsItsFolderFirstAndKeepsEight) {
    QStringList list;
    // Adding /f8 down to /f1, each put first, leaves /f1 first and /f8 last.
    for (int i = 8; i >= 1; --i)
        AddRecentFolder(list, QStringLiteral("/f%1").arg(i));
    ASSERT_EQ(list.size(), 8);
    // "/F5" matches /f5 without regard to case: that entry moves to the front, keeping its listed
    // spelling, and the size stays at eight.
    AddRecentFolder(list, QStringLiteral("/F5"));
    EXPECT_EQ(list.first(), QStringLiteral("/f5"));
    EXPECT_EQ(list.size(), 8);
    // A new folder at a full list drops the last entry, /f8.
    AddRecentFolder(list, QStringLiteral("/new"));
    EXPECT_EQ(list.size(), 8);
    EXPECT_EQ(list.first(), QStringLiteral("/new"));
    EXPECT_FALSE(list.contains(QStringLiteral("/f8")));
}
} // namespace
