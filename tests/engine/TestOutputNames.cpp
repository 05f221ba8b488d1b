/*
 * Tests how output paths are built from source paths: BuildOutputNames for a whole run and
 * GetOutputFileName for a single image. A name comes from the job's preset or custom pattern,
 * whose wildcards are filled from TImageInfo. It is checked for clashes with names planned earlier
 * in the run and with files on disk, and the scripted host answers the same-name question. The
 * fixture sets the destination to out/ with the original-name preset. build() gives every source
 * the same Photo() info, and outputs() turns expected names into out/ paths.
 */
#include "engine/OutputNames.h"

#include "rename/PicInfoManager.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
// The marker a skipped source gets in the returned list in place of a path.
const QString Skip = QStringLiteral("skip");
// The question's tip tells a clash on disk apart from a clash with a name planned earlier in the
// same run.
const QString TipOnDisk = QStringLiteral("The file already exists");
const QString TipInRun = QStringLiteral("File already exists in conversion list");

// From these values the patterns below get 05-30-2008 and 15-56-01 for the date and time, "1-250"
// for 1/250 s, and 4000x3000 for the size.
TImageInfo Photo() {
    TImageInfo image;
    image.OriginalWidth = 4000;
    image.OriginalHeight = 3000;
    image.EXIF_Model = QStringLiteral("Canon EOS 40D");
    image.EXIF_ExposureTime = 0.004;
    image.EXIF_DateTimeOriginal = QStringLiteral("2008:05:30 15:56:01");
    return image;
}

class OutputNames : public testing::Test {
protected:
    OutputNames() {
        job.DesFolder = out();
        job.PreNameIdx = rpOriginalName;
        // The src/ files are never created; build only names them.
        QDir().mkpath(out());
    }

    QString out() const { return home.path() + QStringLiteral("/out/"); }
    QString src(const QString& name) const { return home.path() + QStringLiteral("/src/") + name; }
    void existing(const QString& name) const { home.writeFile(QStringLiteral("out/") + name, "x"); }

    // Names that start with '/' are used as given, and others are placed under src/. counterStart
    // shifts the counter, so 100 makes the first counter 101.
    QStringList build(const QStringList& names, int counterStart = 0) {
        QStringList sources;
        for (const QString& name : names)
            sources << (name.startsWith(QLatin1Char('/')) ? name : src(name));
        const std::vector<TImageInfo> images(sources.size(), Photo());
        return BuildOutputNames(sources, job, images, wildcards, host, counterStart);
    }

    QStringList outputs(const QStringList& names) const {
        QStringList paths;
        for (const QString& name : names)
            paths << (name == Skip ? Skip : out() + name);
        return paths;
    }

    TTempHome home;
    TScriptedHost host;
    TKoPictureInfoManager wildcards;
    TConvertInfo job;
};

struct ClashCase {
    const char* Name;
    TSameNameAnswer Answer;
    QStringList Expected; // names in out/, or "skip"
};

class ClashWithinTheRun : public OutputNames, public testing::WithParamInterface<ClashCase> {};

// With the original-name preset both sources come out as a.jpg, so the second one clashes with the
// first.
TEST_P(ClashWithinTheRun, JpgAndPngOfOneName) {
    const ClashCase& c = GetParam();
    host.SameNameReplies = {{c.Answer, false}};
    EXPECT_EQ(build({QStringLiteral("a.jpg"), QStringLiteral("a.png")}), outputs(c.Expected));
    ASSERT_EQ(host.sameNameQuestions().size(), 1u);
    EXPECT_EQ(host.sameNameQuestions()[0].Tip, TipInRun);
    EXPECT_EQ(host.sameNameQuestions()[0].Path, out() + QStringLiteral("a.jpg"));
    // A clash within the run offers apply-to-all, and the question names the path already taken.
    EXPECT_TRUE(host.sameNameQuestions()[0].ShowApplyAll);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ClashWithinTheRun,
    testing::Values(
        ClashCase{"Rename", TSameNameAnswer::Rename, {"a.jpg", "a_001.jpg"}},
        ClashCase{"OverwritePlansTheNameTwice", TSameNameAnswer::Overwrite, {"a.jpg", "a.jpg"}},
        ClashCase{"Skip", TSameNameAnswer::Skip, {"a.jpg", "skip"}},
        ClashCase{"CancelNamesNothing", TSameNameAnswer::Cancel, {}}),
    [](const testing::TestParamInfo<ClashCase>& info) { return std::string(info.param.Name); });

// One Skip reply with apply-to-all covers all three clashes on disk, and only the first is asked
// about.
TEST_F(OutputNames, SkipForAllOnDiskAsksOnce) {
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg"})
        existing(QString::fromLatin1(name));
    host.SameNameReplies = {{TSameNameAnswer::Skip, true}};
    EXPECT_EQ(build({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}),
              (QStringList{Skip, Skip, Skip}));
    ASSERT_EQ(host.sameNameQuestions().size(), 1u);
    EXPECT_EQ(host.sameNameQuestions()[0].Tip, TipOnDisk);
    EXPECT_EQ(host.sameNameQuestions()[0].Path, out() + QStringLiteral("a.jpg"));
}

// Rename with apply-to-all, given at the in-run clash for a.png, is used again for the clash on
// disk at b.jpg without asking.
TEST_F(OutputNames, ApplyToAllIsSharedByBothQuestions) {
    existing(QStringLiteral("b.jpg"));
    host.SameNameReplies = {{TSameNameAnswer::Rename, true}};
    EXPECT_EQ(build({QStringLiteral("a.jpg"), QStringLiteral("a.png"), QStringLiteral("b.jpg")}),
              outputs({QStringLiteral("a.jpg"), QStringLiteral("a_001.jpg"),
                       QStringLiteral("b_001.jpg")}));
    EXPECT_EQ(host.sameNameQuestions().size(), 1u);
}

// Replies are used in order: Rename for a.jpg gives a_001, and Overwrite for b.jpg keeps b.jpg.
TEST_F(OutputNames, WithoutApplyToAllEveryClashAsks) {
    existing(QStringLiteral("a.jpg"));
    existing(QStringLiteral("b.jpg"));
    host.SameNameReplies = {{TSameNameAnswer::Rename, false}, {TSameNameAnswer::Overwrite, false}};
    EXPECT_EQ(build({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}),
              outputs({QStringLiteral("a_001.jpg"), QStringLiteral("b.jpg")}));
    EXPECT_EQ(host.sameNameQuestions().size(), 2u);
}

// Cancel at the second source also drops the name already built for the first.
TEST_F(OutputNames, CancelOnDiskNamesNothing) {
    existing(QStringLiteral("b.jpg"));
    host.SameNameReplies = {{TSameNameAnswer::Cancel, false}};
    EXPECT_TRUE(build({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")})
                    .isEmpty());
}

// After Overwrite is chosen, the host shows a message for the folder in the way, and Yes there
// renames to a_001.
TEST_F(OutputNames, OverwriteOfWhatCannotBeOverwrittenAsksToRename) {
    // A folder under the output name can never be overwritten by a file.
    QDir().mkpath(out() + QStringLiteral("a.jpg"));
    host.SameNameReplies = {{TSameNameAnswer::Overwrite, false}};
    host.Answers = {TMsgAnswer::Yes};
    EXPECT_EQ(build({QStringLiteral("a.jpg")}), outputs({QStringLiteral("a_001.jpg")}));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(host.messages()[0].Text.startsWith(QStringLiteral("Can't overwrite file \"")));
}

TEST_F(OutputNames, SkippedWithinTheRunNeverClashesOnDisk) {
    // Even with a file called "skip" in the working folder.
    const QString previous = QDir::currentPath();
    // The working folder is out/, which holds a file named "skip", so a skip marker read as a
    // relative path would clash on disk. It is restored before the checks.
    QDir::setCurrent(out());
    existing(Skip);
    host.SameNameReplies = {{TSameNameAnswer::Skip, false}};
    const QStringList names = build({QStringLiteral("a.jpg"), QStringLiteral("a.png")});
    QDir::setCurrent(previous);
    EXPECT_EQ(names, outputs({QStringLiteral("a.jpg"), Skip}));
    EXPECT_EQ(host.sameNameQuestions().size(), 1u);
}

// The source README gives an empty name; building stops there with a message box and returns only
// the names before it, so c.jpg gets none.
TEST_F(OutputNames, EmptyNameStopsWithTheNamesBeforeIt) {
    EXPECT_EQ(build({QStringLiteral("a.jpg"), QStringLiteral("README"), QStringLiteral("c.jpg")}),
              outputs({QStringLiteral("a.jpg")}));
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].Text, QStringLiteral("File name can't be empty."));
    EXPECT_EQ(host.messages()[0].Icon, TMsgIcon::Information);
    EXPECT_EQ(host.messages()[0].Buttons, TMsgButtons::Yes);
}

// With an empty Original_Name for README and no EXIF_Software, the name falls back to "image". The
// counter starts at 1 and is padded to three digits.
TEST_F(OutputNames, CustomPatterns) {
    struct Case {
        const char* Name;
        const char* Pattern;
        const char* Source;
        const char* Output;
    };
    const Case cases[] = {
        {"all wildcards empty", "{Original_Name}{EXIF_Software}", "README", "image.jpg"},
        {"dates and exposure with hyphens",
         "{EXIF_DateOriginal}_{EXIF_TimeOriginal}_{EXIF_ExposureTime}", "a.jpg",
         "05-30-2008_15-56-01_1-250.jpg"},
        {"text and counter", "IMG_{Counter}", "a.jpg", "IMG_001.jpg"},
        {"destination size", "{Original_Name}_{IMAGE_DstSize}", "a.jpg", "a_4000x3000.jpg"},
    };
    job.PreNameIdx = rpCustom;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        job.EdtName = QString::fromLatin1(c.Pattern);
        EXPECT_EQ(build({QString::fromLatin1(c.Source)}), outputs({QString::fromLatin1(c.Output)}));
        // Checked after every case, whatever the pattern was.
        EXPECT_EQ(wildcards.Flag(), WarterMark);
    }
}

// Text from the picture must stay one path component: slashes and control characters become "_",
// and dots are kept.
TEST_F(OutputNames, NamesFromImageTextsStayInsideTheFolder) {
    struct Case {
        const char* Name;
        QString Model;
        QString Output;
    };
    const Case cases[] = {
        {"slash", QStringLiteral("EX/Z750"), QStringLiteral("EX_Z750.jpg")},
        {"parent folders", QStringLiteral("../../x"), QStringLiteral(".._.._x.jpg")},
        {"controls", QStringLiteral("a\nb\tc"), QStringLiteral("a_b_c.jpg")},
    };
    job.PreNameIdx = rpCustom;
    job.EdtName = QStringLiteral("{EXIF_Model}");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageInfo image = Photo();
        image.EXIF_Model = c.Model;
        EXPECT_EQ(BuildOutputNames({src(QStringLiteral("a.jpg"))}, job, {image}, wildcards, host),
                  QStringList{out() + c.Output});
    }
}

// The pattern is 60 n's, and FolderLength includes the trailing separator. The expected length is
// folder + name + 4 for ".jpg". A 200-character folder cuts the name to 40 (200+40+4 = 244). A
// 30-character folder keeps all 60, and so does a 250-character folder, with no cut (250+60+4 =
// 314).
TEST_F(OutputNames, LengthCaps) {
    job.PreNameIdx = rpCustom;
    job.EdtName = QString(60, QLatin1Char('n'));
    const struct {
        const char* Name;
        int FolderLength; // with the trailing separator
        qsizetype NameLength;
    } cases[] = {{"200 leave 40", 200, 40}, {"short folder", 30, 60}, {"no room left", 250, 60}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QString folder = home.path() + QLatin1Char('/');
        // The folder is padded with 'f' to the exact length: for a home of 6 characters, 7 + 192
        // f's + '/' = 200.
        folder += QString(c.FolderLength - folder.size() - 1, QLatin1Char('f')) + QLatin1Char('/');
        ASSERT_EQ(folder.size(), c.FolderLength);
        job.DesFolder = folder;
        const QStringList names = build({QStringLiteral("a.jpg")});
        ASSERT_EQ(names.size(), 1);
        EXPECT_EQ(names[0].size(), c.FolderLength + c.NameLength + 4);
    }

    job.DesFolder = out();
    // 300 characters of two UTF-8 bytes each make 600 bytes, which are cut until the file name
    // with ".jpg" fits in 255 bytes.
    job.EdtName = QString(300, QChar(0x00E9));
    const QString name = QFileInfo(build({QStringLiteral("a.jpg")}).value(0)).fileName();
    EXPECT_LE(name.toUtf8().size(), 255);
    EXPECT_TRUE(name.endsWith(QStringLiteral(".jpg")));
}

// The same file name in two source folders gives two distinct paths, so there is no clash and no
// question.
TEST_F(OutputNames, SaveInTheSourceFolders) {
    job.SaveInSourceFolder = true;
    job.DesFolder.clear();
    const QString one = home.path() + QStringLiteral("/one/a.jpg");
    const QString two = home.path() + QStringLiteral("/two/a.jpg");
    EXPECT_EQ(build({one, two}), (QStringList{home.path() + QStringLiteral("/one/a.jpg"),
                                              home.path() + QStringLiteral("/two/a.jpg")}));
    EXPECT_TRUE(host.sameNameQuestions().empty());
}

// The counter follows position in the list: b_002 exists, so b is skipped, and c still gets 003
// rather than reusing 002.
TEST_F(OutputNames, CounterOfTheOriginalNamePreset) {
    job.PreNameIdx = rpOriginalNameCounter;
    existing(QStringLiteral("b_002.jpg"));
    host.SameNameReplies = {{TSameNameAnswer::Skip, false}};
    EXPECT_EQ(build({QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}),
              outputs({QStringLiteral("a_001.jpg"), Skip, QStringLiteral("c_003.jpg")}));

    EXPECT_EQ(build({QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}, 100),
              outputs({QStringLiteral("a_101.jpg"), QStringLiteral("b_102.jpg")}));
}

// GetOutputFileName returns only the file name. An index of 4 gives counter 005, and the job's
// format picks the extension, so ifTiff gives ".tif".
TEST_F(OutputNames, OutputFileNameOfTheSelectedImage) {
    const TImageInfo image = Photo();
    const QString path = src(QStringLiteral("a.jpg"));
    const struct {
        int Preset;
        const char* Pattern;
        const char* Name;
    } cases[] = {
        {rpOriginalName, "", "a.jpg"},
        {rpOriginalNameCounter, "", "a_005.jpg"},
        {rpCustom, "{Counter}_{EXIF_TimeOriginal}", "005_15-56-01.jpg"},
        // A pattern that comes out empty gives the name the run writes then.
        {rpCustom, "{EXIF_Software}", "image.jpg"},
    };
    job.Format = ifJpg;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        job.PreNameIdx = c.Preset;
        job.EdtName = QString::fromLatin1(c.Pattern);
        EXPECT_EQ(GetOutputFileName(job, path, 4, &image, wildcards), QString::fromLatin1(c.Name));
    }
    job.Format = ifTiff;
    job.PreNameIdx = rpOriginalName;
    EXPECT_EQ(GetOutputFileName(job, path, 0, &image, wildcards), QStringLiteral("a.tif"));
}
} // namespace
