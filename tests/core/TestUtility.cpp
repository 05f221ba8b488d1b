/*
 * Checks half-even rounding, the path and "key=value" text helpers, text shortening, the image
 * extension list, and three ways of fitting a picture into a box. The file and folder functions
 * are checked last, in a fixture with a fresh temporary home.
 */
#include "core/Round.h"
#include "core/Utility.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
TEST(RoundEven, HalvesGoToTheEvenNeighbour) {
    // Negative halves go to the even neighbour as well (-1.5 to -2), and values off the half go to
    // the nearer integer.
    const struct {
        long double Value;
        long long Expected;
    } cases[] = {{22.5L, 22}, {23.5L, 24}, {0.5L, 0},    {1.5L, 2},
                 {-0.5L, 0},  {-1.5L, -2}, {2.4999L, 2}, {2.5001L, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<double>(c.Value));
        EXPECT_EQ(RoundEven(c.Value), c.Expected);
    }
}

TEST(PathText, TextFunctions) {
    EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("/out/")), QStringLiteral("/out/"));
    EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("/out")), QStringLiteral("/out/"));
    EXPECT_EQ(IncludeTrailingSlash(QString()), QString());
    // A backslash is an ordinary name character on this system.
    EXPECT_EQ(IncludeTrailingSlash(QStringLiteral("a\\")), QStringLiteral("a\\/"));

    // The name lies between the last slash and the last dot of the whole path, so a dot in a
    // folder counts ("/my.pics/photo" gives "my") and a path without a dot gives "".
    const struct {
        const char* Path;
        const char* Name;
    } names[] = {{"/a/photo.jpg", "photo"}, {"photo.tar.gz", "photo.tar"},
                 {"/my.pics/photo", "my"},  {"/pics/README", ""},
                 {"/a/.hidden", ""},        {"/a/b.c/d.e", "d"}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.Path);
        EXPECT_EQ(FileNameWithoutExt(QString::fromUtf8(c.Path)), QString::fromUtf8(c.Name));
    }

    // The text splits at its first "="; without one, it is all key and the value is empty.
    EXPECT_EQ(KeyOfPair(QStringLiteral("a=b=c")), QStringLiteral("a"));
    EXPECT_EQ(ValueOfPair(QStringLiteral("a=b=c")), QStringLiteral("b=c"));
    EXPECT_EQ(KeyOfPair(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(ValueOfPair(QStringLiteral("abc")), QString());
    EXPECT_EQ(FileNameOfPath(QStringLiteral("/x/y/z.png")), QStringLiteral("z.png"));
    EXPECT_EQ(FileNameOfPath(QStringLiteral("z.png")), QStringLiteral("z.png"));
    // Paths compare case-sensitively, while IsXmlFile takes its extension in any case but only
    // after a dot.
    EXPECT_TRUE(ListContains(QStringLiteral("/a/B.jpg"), {QStringLiteral("/a/B.jpg")}));
    EXPECT_FALSE(ListContains(QStringLiteral("/a/b.jpg"), {QStringLiteral("/a/B.jpg")}));
    EXPECT_TRUE(IsXmlFile(QStringLiteral("/p/Preset.XML")));
    EXPECT_FALSE(IsXmlFile(QStringLiteral("/p/xml")));
}

TEST(PathText, ShortenText) {
    const QString path100 = QString(100, QLatin1Char('p'));
    const QString shortEnd = ShortenText(path100, 80, ssKeepEnd);
    // 100 characters at limit 80 come out 77 long, three dots included, so 74 characters of the
    // text remain. 77 characters already fit, and a limit too small for the dots leaves the text
    // whole.
    EXPECT_EQ(shortEnd.size(), 77);
    EXPECT_TRUE(shortEnd.startsWith(QStringLiteral("...")));
    const QString shortStart = ShortenText(path100, 80, ssKeepStart);
    EXPECT_EQ(shortStart.size(), 77);
    EXPECT_TRUE(shortStart.endsWith(QStringLiteral("...")));
    EXPECT_EQ(ShortenText(QString(77, QLatin1Char('a')), 80, ssKeepEnd).size(), 77);
    EXPECT_EQ(ShortenText(QStringLiteral("abcdef"), 2, ssKeepEnd), QStringLiteral("abcdef"));
}

TEST(SupportedImageFile, ListedTypesAndTheCommonPhotoNames) {
    for (const char* name :
         {"a.jpg", "a.JPG", "a.tif", "a.xpm", "a.jpeg", "a.JPE", "a.tiff", "a.webp", "a.heic",
          "a.avif", "a.jxl", "a.cr2", "a.NEF", "a.dng", "a.raf", "/x.y/a.png"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(IsSupportedImageFile(QString::fromLatin1(name)));
    }
    // The extension is read from the last name only and must follow a dot.
    for (const char* name : {"a.txt", "a", "/x.jpg/a", "a.jpg.bak", "jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(IsSupportedImageFile(QString::fromLatin1(name)));
    }
    // The count is pinned, so any extension added or dropped fails here.
    EXPECT_EQ(SupportedImageExtensions().size(), 48 + 18);
}

TEST(Fit, TruncatesAndKeepsTheOnePixelShortfalls) {
    // Fit truncates: 1920x1080 into 1024x768 scales by 1024/1920, landing just below 1024 and 576,
    // hence 1023x575. Exact results such as 800x600 stay as they are, a zero side gives the box,
    // and a side scaled under one pixel stays 1.
    const struct {
        int W, H, BoxW, BoxH;
        QSize Expected;
    } cases[] = {{1920, 1080, 1024, 768, {1023, 575}}, {2592, 1944, 1024, 768, {1023, 767}},
                 {300, 300, 100, 100, {99, 99}},       {1000, 750, 800, 800, {800, 600}},
                 {4000, 3000, 800, 600, {800, 600}},   {0, 50, 640, 480, {640, 480}},
                 {10000, 1, 100, 100, {100, 1}},       {1, 10000, 100, 100, {1, 100}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.W << "x" << c.H << " into " << c.BoxW << "x" << c.BoxH);
        EXPECT_EQ(Fit(c.W, c.H, c.BoxW, c.BoxH), c.Expected);
    }
}

// The picture of Center and Crop meets the box exactly on its constrained side, so a
// picture of the box's own proportions fills it.
TEST(Fit, InsideAndCoverMeetTheBox) {
    // FitCover rounds a fractional side up: 1920 scaled to height 768 is 1365.33 and becomes 1366,
    // so the box is not left short. Its size is not capped, as 10000x1 shows.
    const struct {
        int W, H, BoxW, BoxH;
        QSize Inside, Cover;
    } cases[] = {{2592, 1944, 1024, 768, {1024, 768}, {1024, 768}},
                 {4000, 3000, 800, 600, {800, 600}, {800, 600}},
                 {300, 300, 100, 100, {100, 100}, {100, 100}},
                 {1920, 1080, 1024, 768, {1024, 576}, {1366, 768}},
                 {1000, 750, 800, 800, {800, 600}, {1067, 800}},
                 {3000, 4000, 1024, 768, {576, 768}, {1024, 1366}},
                 {10000, 1, 100, 100, {100, 1}, {1000000, 100}},
                 {0, 50, 640, 480, {640, 480}, {640, 480}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.W << "x" << c.H << " into " << c.BoxW << "x" << c.BoxH);
        EXPECT_EQ(FitInside(c.W, c.H, c.BoxW, c.BoxH), c.Inside);
        EXPECT_EQ(FitCover(c.W, c.H, c.BoxW, c.BoxH), c.Cover);
    }
}

// touch writes a one-byte file under "o/" and returns the path writeFile reports.
class FileUtility : public testing::Test {
protected:
    TTempHome home;
    QString dir() const { return home.path() + QStringLiteral("/o/"); }
    QString touch(const QString& name) const {
        return home.writeFile(QStringLiteral("o/") + name, "x");
    }
};

TEST_F(FileUtility, MakeUniqueNameSkipsFilesAndPlannedPaths) {
    touch(QStringLiteral("a.jpg"));
    touch(QStringLiteral("a_001.jpg"));
    const QStringList planned{dir() + QStringLiteral("a_002.jpg")};
    // Numbers start at the given value, padded to three digits. a_001 exists and a_002 is planned,
    // so a_003 is the first free name, returned without folder or extension.
    EXPECT_EQ(MakeUniqueName(dir(), QStringLiteral(".jpg"), QStringLiteral("a"), 1, planned),
              QStringLiteral("a_003"));
    EXPECT_EQ(MakeUniqueName(dir(), QStringLiteral(".jpg"), QStringLiteral("b"), 1, {}),
              QStringLiteral("b_001"));
    EXPECT_EQ(MakeUniqueName(dir(), QStringLiteral(".jpg"), QStringLiteral("b"), 10, {}),
              QStringLiteral("b_010"));
    EXPECT_EQ(MakeUniqueName(dir(), QStringLiteral(".jpg"), QStringLiteral("b"), 100, {}),
              QStringLiteral("b_100"));
}

TEST_F(FileUtility, CheckDestinationFolderCodes) {
    EXPECT_EQ(CheckDestinationFolder(QStringLiteral("   ")), dcEmpty);
    EXPECT_EQ(CheckDestinationFolder(home.path() + QStringLiteral("/missing")), dcMissing);
    // These names exist before the check; afterwards the next name of the pattern is absent and
    // these remain, so the check adds no such file and removes neither.
    touch(QStringLiteral("0.a@m0"));
    touch(QStringLiteral("0.a@m00"));
    // Surrounding spaces are trimmed, and a regular file counts as missing.
    EXPECT_EQ(CheckDestinationFolder(QStringLiteral(" ") + dir() + QStringLiteral(" ")), dcUsable);
    EXPECT_FALSE(QFileInfo::exists(dir() + QStringLiteral("0.a@m000")));
    EXPECT_TRUE(QFileInfo::exists(dir() + QStringLiteral("0.a@m00")));
    EXPECT_EQ(CheckDestinationFolder(touch(QStringLiteral("plain-file"))), dcMissing);
}

TEST_F(FileUtility, ForceFoldersAndCreateEmptyFile) {
    const QString deep = home.path() + QStringLiteral("/x/y/z/");
    EXPECT_TRUE(ForceFolders(deep));
    EXPECT_TRUE(QFileInfo(deep).isDir());
    // Folders that already exist still succeed; a file in the way or an empty path fails.
    EXPECT_TRUE(ForceFolders(deep));
    const QString blocker = touch(QStringLiteral("file"));
    EXPECT_FALSE(ForceFolders(blocker + QStringLiteral("/sub")));
    EXPECT_FALSE(ForceFolders(QString()));

    const QString log = home.path() + QStringLiteral("/new/dir/log.txt");
    ASSERT_TRUE(CreateEmptyFile(log));
    EXPECT_EQ(QFileInfo(log).size(), 0);
    // An existing file is cut to zero bytes, and missing parent folders are made.
    EXPECT_TRUE(CreateEmptyFile(touch(QStringLiteral("full"))));
    EXPECT_EQ(QFileInfo(dir() + QStringLiteral("full")).size(), 0);
    EXPECT_FALSE(CreateEmptyFile(blocker + QStringLiteral("/log.txt")));
}

TEST_F(FileUtility, FileFactsOfPresentAndMissingFiles) {
    const QString file = touch(QStringLiteral("f.bin"));
    EXPECT_EQ(GetFileSize(file), 1u);
    EXPECT_TRUE(CanOverwriteFile(file));
    EXPECT_GT(GetFileModifiedTime(file), DateTimeOrigin());
    EXPECT_GT(GetFileCreatedTime(file), DateTimeOrigin());

    const QString missing = dir() + QStringLiteral("none.bin");
    // A missing file has size 0 and DateTimeOrigin for both times; neither it nor a folder can be
    // overwritten.
    EXPECT_EQ(GetFileSize(missing), 0u);
    EXPECT_FALSE(CanOverwriteFile(missing));
    EXPECT_FALSE(CanOverwriteFile(dir()));
    EXPECT_EQ(GetFileModifiedTime(missing), DateTimeOrigin());
    EXPECT_EQ(GetFileCreatedTime(missing), DateTimeOrigin());
}

TEST_F(FileUtility, SpecialFoldersFollowTheUserFolders) {
    // The folders follow the temporary home's user folders, end in "/" and exist, while an unknown
    // id gives an empty string.
    EXPECT_EQ(GetSpecialFolder(sfAppData), home.dataHome() + QLatin1Char('/'));
    const QString pictures = GetSpecialFolder(sfPictures);
    EXPECT_TRUE(pictures.startsWith(home.path()));
    EXPECT_TRUE(pictures.endsWith(QLatin1Char('/')));
    EXPECT_TRUE(QFileInfo(pictures).isDir());
    EXPECT_TRUE(GetSpecialFolder(5).isEmpty());
}
} // namespace
