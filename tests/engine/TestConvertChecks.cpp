/*
 * Drives the checks that run before a conversion through a scripted host, which records every
 * message box and answers questions from a queue. Table tests cover the rename pattern check, the
 * destination folder check with its create-on-request path, and the cap on name length. The
 * Trigger fixture then checks that PrepareConversion runs the pattern, destination and format
 * checks in that order and stops at the first rejection. It also checks that the gathered job has
 * a trimmed folder, counted and cut names and expanded watermark texts. GatheredJob repeats this
 * through the overload that takes an already gathered TConvertInfo, with the pattern and counter
 * start passed apart.
 */
#include "engine/ConvertChecks.h"
#include "engine/ConvertTrigger.h"
#include "engine/OutputNames.h"

#include "rename/PicInfoManager.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// The expected texts are compared whole against what the host recorded, so the spacing, the \r\n
// breaks and the trailing blank in Missing must match the checks' own texts exactly.
const QString EmptyPattern = QStringLiteral("Please input valid output file name");
const QString Forbidden =
    QStringLiteral("Output file name can not contain any of the following characters: \\/:*?\"<>|");
const QString EmptyFolder = QStringLiteral("The specified destination folder can't be empty.");
const QString AccessDenied =
    QStringLiteral("Access is denied.\r\nWe recommend you change a Directory to save image(s).");
const QString Missing = QStringLiteral(
    "The specified destination folder does not exist.\r\nDo you want to create it? ");
const QString CreateFailed = QStringLiteral(
    "Failed to create specified folder.\r\nWe recommend you change a Directory to save image(s).");

TEST(ConvertChecks, RenamePattern) {
    struct Case {
        const char* Pattern;
        int Preset;
        QString Message; // empty when the pattern passes
    };
    // An empty pattern is rejected only under rpCustom. The forbidden-character check applies
    // under other presets too, as the a/b case under rpOriginalNameCounter shows. Each case
    // expects at most one message.
    const Case cases[] = {
        {"", rpCustom, EmptyPattern},  {"", rpOriginalName, {}},
        {"a?b", rpCustom, Forbidden},  {"a:b", rpCustom, Forbidden},
        {"a*b", rpCustom, Forbidden},  {"a<b", rpCustom, Forbidden},
        {"a>b", rpCustom, Forbidden},  {"a\"b", rpCustom, Forbidden},
        {"a\\b", rpCustom, Forbidden}, {"a/b", rpOriginalNameCounter, Forbidden},
        {"a|b", rpCustom, {}},         {"{Original_Name}_{Counter}", rpCustom, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Pattern);
        // A fresh host per case keeps one case's messages out of the next case's comparison.
        TScriptedHost host;
        // The check returns true exactly when no message is expected.
        EXPECT_EQ(CheckRenamePattern(host, QString::fromLatin1(c.Pattern), c.Preset),
                  c.Message.isEmpty());
        EXPECT_EQ(host.messageTexts(),
                  c.Message.isEmpty() ? QStringList() : QStringList{c.Message});
        // Every rejection is shown as an error with a single Ok button.
        if (!c.Message.isEmpty()) {
            EXPECT_EQ(host.messages()[0].Icon, TMsgIcon::Error);
            EXPECT_EQ(host.messages()[0].Buttons, TMsgButtons::Ok);
        }
    }
}

TEST(ConvertChecks, DestinationFolder) {
    TTempHome home;
    // Two levels below the temporary home, neither of them existing, so creating it also needs the
    // intermediate folder.
    const QString missing = home.path() + QStringLiteral("/new/deeper");
    struct Case {
        const char* Name;
        QString Folder;
        std::deque<TMsgAnswer> Answers;
        bool Passes;
        std::vector<TScriptedHost::Message> Shown;
        bool FolderAfterwards;
    };
    // A folder of blanks counts as empty. /proc exists but cannot be written. A missing folder is
    // asked about with Yes/No and created only on Yes. A path under /proc is asked about and then
    // fails to be created, giving a second message. The two missing cases share one path, which
    // works only because each pass removes it afterwards.
    const Case cases[] = {
        {"usable", home.path(), {}, true, {}, true},
        {"empty",
         QStringLiteral("   "),
         {},
         false,
         {{TMsgIcon::Error, EmptyFolder, TMsgButtons::Yes}},
         false},
        {"read-only",
         QStringLiteral("/proc"),
         {},
         false,
         {{TMsgIcon::Error, AccessDenied, TMsgButtons::Ok}},
         true},
        {"missing, not created",
         missing,
         {TMsgAnswer::No},
         false,
         {{TMsgIcon::Question, Missing, TMsgButtons::YesNo}},
         false},
        {"missing, created",
         missing,
         {TMsgAnswer::Yes},
         true,
         {{TMsgIcon::Question, Missing, TMsgButtons::YesNo}},
         true},
        {"cannot be created",
         QStringLiteral("/proc/orvelle/out"),
         {TMsgAnswer::Yes},
         false,
         {{TMsgIcon::Question, Missing, TMsgButtons::YesNo},
          {TMsgIcon::Error, CreateFailed, TMsgButtons::Ok}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TScriptedHost host;
        // Each question the check asks takes the next answer from this queue, in order.
        host.Answers = c.Answers;
        EXPECT_EQ(CheckDestination(host, c.Folder), c.Passes);
        const std::vector<TScriptedHost::Message> shown = host.messages();
        // ASSERT rather than EXPECT, so the loop below never indexes past the shorter list.
        ASSERT_EQ(shown.size(), c.Shown.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].Icon, c.Shown[i].Icon);
            EXPECT_EQ(shown[i].Text, c.Shown[i].Text);
            EXPECT_EQ(shown[i].Buttons, c.Shown[i].Buttons);
        }
        // Checks the disk as well as the return value: a declined or failed creation must leave no
        // folder behind.
        EXPECT_EQ(QFileInfo(c.Folder).isDir(), c.FolderAfterwards);
        // Removes whatever a Yes created, so the next missing case starts from a missing path
        // again.
        QDir(home.path() + QStringLiteral("/new")).removeRecursively();
    }
}

TEST(ConvertChecks, NameLengthCap) {
    struct Case {
        const char* Name;
        QString Text;
        qsizetype Folder;
        qsizetype Kept;
    };
    // One character outside the Basic Multilingual Plane, which takes two UTF-16 units in a
    // QString.
    const QString pair = QString::fromUcs4(U"\U0001F4F7", 1);
    // Kept is 240 minus the folder length: 240-6 = 234 and 240-200 = 40. A name that already fits
    // is untouched. A 240-character folder leaves no room, yet the 60 characters stay whole rather
    // than being cut to nothing. In the last case 39 x's plus two pairs make 43 units. A cut at 40
    // would split the first pair, so the cut ends after it, at 41.
    const Case cases[] = {
        {"six-character folder", QString(300, QLatin1Char('x')), 6, 234},
        {"200-character folder", QString(60, QLatin1Char('x')), 200, 40},
        {"room to spare", QString(50, QLatin1Char('x')), 0, 50},
        {"folder leaves no room", QString(60, QLatin1Char('x')), 240, 60},
        {"pair at the cut stays whole", QString(39, QLatin1Char('x')) + pair + pair, 200, 41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(CapNameLength(c.Text, c.Folder).size(), c.Kept);
    }
}

// The fixture has an existing output folder, two source paths that are never created on disk, and
// two images sharing one EXIF date. Tests change request before calling prepare().
class Trigger : public testing::Test {
protected:
    Trigger() {
        // The output folder must exist so the destination check passes without asking anything.
        QDir().mkpath(out());
        request.DesFolder = out();
        request.SrcFiles = {home.path() + QStringLiteral("/src/a.jpg"),
                            home.path() + QStringLiteral("/src/b.jpg")};
        TImageInfo image;
        image.EXIF_DateTimeOriginal = QStringLiteral("2008:05:30 15:56:01");
        request.Images = {image, image};
    }

    QString out() const { return home.path() + QStringLiteral("/out"); }
    // Every call runs the full preparation against the same host, so messages accumulate across
    // calls within one test.
    TPreparedConversion prepare() { return PrepareConversion(request, wildcards, host); }

    TTempHome home;
    TScriptedHost host;
    TKoPictureInfoManager wildcards;
    TConvertRequest request;
};

// Both the pattern and the cleared folder are invalid, yet only the pattern message appears, so
// the destination check is never reached.
TEST_F(Trigger, PatternIsCheckedBeforeTheFolder) {
    request.PreNameIdx = rpCustom;
    request.Pattern = QStringLiteral("a:b");
    request.DesFolder.clear();
    EXPECT_EQ(prepare().Check, TConvertCheck::PatternRejected);
    EXPECT_EQ(host.messageTexts(), QStringList{Forbidden});
}

// With SaveInSourceFolder set, an empty DesFolder raises no message and each output is planned at
// its own source's path.
TEST_F(Trigger, SameFolderAsSourceSkipsTheDestinationCheck) {
    request.DesFolder.clear();
    request.SaveInSourceFolder = true;
    const TPreparedConversion prepared = prepare();
    EXPECT_EQ(prepared.Check, TConvertCheck::Passed);
    EXPECT_EQ(prepared.Job.DesFiles, (QStringList{home.path() + QStringLiteral("/src/a.jpg"),
                                                  home.path() + QStringLiteral("/src/b.jpg")}));
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(Trigger, DestinationRejected) {
    request.DesFolder = QStringLiteral("/proc");
    EXPECT_EQ(prepare().Check, TConvertCheck::DestinationRejected);
    EXPECT_EQ(host.messageTexts(), QStringList{AccessDenied});
}

// The blanks around the folder are trimmed, and PdfInOne is ignored for PNG, so the job is not one
// document. The job's correction has IsPre cleared. With CounterStart 41 the counters are 042 and
// then 043, padded to three digits.
TEST_F(Trigger, GathersTheJobOfSeparateFiles) {
    request.DesFolder = QStringLiteral("  ") + out() + QStringLiteral(" ");
    request.PreNameIdx = rpOriginalNameCounter;
    request.Pattern = QStringLiteral("{Original_Name}_{Counter}");
    request.Format = ifPng;
    request.Panel.PdfInOne = true;
    request.Correct = TCorrectionInfo{};
    request.Correct->IsPre = true;
    request.CounterStart = 41;
    const TPreparedConversion prepared = prepare();
    ASSERT_EQ(prepared.Check, TConvertCheck::Passed);
    const TConvertInfo& job = prepared.Job;
    EXPECT_EQ(job.DesFolder, out());
    EXPECT_EQ(job.ImageCount, 2);
    EXPECT_EQ(job.Format, ifPng);
    EXPECT_FALSE(job.InOneDoc);
    EXPECT_EQ(job.SrcFiles, request.SrcFiles);
    EXPECT_EQ(job.DesFiles, (QStringList{out() + QStringLiteral("/a_042.png"),
                                         out() + QStringLiteral("/b_043.png")}));
    EXPECT_TRUE(std::holds_alternative<TPngFormatInfo>(job.PFormatInfo));
    ASSERT_TRUE(job.PCorrect);
    EXPECT_FALSE(job.PCorrect->IsPre);
}

// For one PDF document, the slash in the document name becomes an underscore and no per-file names
// are planned.
TEST_F(Trigger, OneDocumentTakesTheDocumentName) {
    request.Format = ifPdf;
    request.Panel.PdfInOne = true;
    request.DocumentName = QStringLiteral("album/2024");
    const TPreparedConversion prepared = prepare();
    ASSERT_EQ(prepared.Check, TConvertCheck::Passed);
    EXPECT_TRUE(prepared.Job.InOneDoc);
    EXPECT_EQ(prepared.Job.EdtName, QStringLiteral("album_2024"));
    EXPECT_TRUE(prepared.Job.DesFiles.isEmpty());
}

// A 300-character custom name is cut to 240 minus the output folder's length. Beside the source no
// folder length is subtracted, which gives 240.
TEST_F(Trigger, PatternIsCutToTheRoomTheFolderLeaves) {
    request.PreNameIdx = rpCustom;
    request.Pattern = QString(300, QLatin1Char('x'));
    EXPECT_EQ(prepare().Job.EdtName.size(), 240 - out().size());
    request.SaveInSourceFolder = true;
    EXPECT_EQ(prepare().Job.EdtName.size(), 240);
}

// The name shown before a run is the name the run writes, counter and cut included.
TEST_F(Trigger, PlannedNamesAreTheNamesTheConversionWrites) {
    const struct {
        const char* Name;
        int Preset;
        QString Pattern;
        bool InSourceFolder;
    } cases[] = {
        {"original name", rpOriginalName, QStringLiteral("{Original_Name}"), false},
        {"counter after its start", rpOriginalNameCounter,
         QStringLiteral("{Original_Name}_{Counter}"), false},
        {"cut to the folder's room", rpCustom,
         QStringLiteral("{Original_Name}") + QString(300, QLatin1Char('x')), false},
        {"beside the source", rpCustom,
         QStringLiteral("{Original_Name}") + QString(300, QLatin1Char('x')), true},
    };
    request.Format = ifPng;
    request.CounterStart = 41;
    // The cases run one after another on a single request, so each case sets every field it
    // depends on.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        request.PreNameIdx = c.Preset;
        request.Pattern = c.Pattern;
        request.SaveInSourceFolder = c.InSourceFolder;
        const QStringList written = prepare().Job.DesFiles;
        ASSERT_EQ(written.size(), 2);
        // PlannedOutputName for index i must equal the file name part of the i-th planned path,
        // counter and cut included.
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(
                PlannedOutputName(request, request.SrcFiles[i], i, &request.Images[i], wildcards),
                QFileInfo(written[i]).fileName());
    }
}

// A folder named a.gif sits where the first output would go, so a same-name question would follow
// if the format check did not stop the run first.
TEST_F(Trigger, GifDelayThatIsNoNumberStopsBeforeAnyQuestion) {
    QDir().mkpath(out() + QStringLiteral("/a.gif"));
    request.Format = ifGif;
    request.Panel.GifFrame = QStringLiteral("fast");
    // A GIF frame delay that does not parse as an integer rejects the format, with a message
    // quoting the value.
    EXPECT_EQ(prepare().Check, TConvertCheck::FormatRejected);
    EXPECT_EQ(host.messageTexts(),
              QStringList{QStringLiteral("'fast' is not a valid integer value")});
    EXPECT_TRUE(host.sameNameQuestions().empty());
}

// Each image gets its own expanded copy of the watermark lines. With the default start the counter
// begins at 001, and the EXIF date 2008:05:30 becomes 05/30/2008. The unexpanded lines stay in
// Text, and the counter matches the one in the file name.
TEST_F(Trigger, WatermarkTextsPerImage) {
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("{Original_Name} {Counter}"),
                          QStringLiteral("{EXIF_DateOriginal} {EXIF_TimeOriginal}")};
    request.Watermark = TWatermarkInfo{text, std::nullopt};
    request.PreNameIdx = rpOriginalNameCounter;
    const TPreparedConversion prepared = prepare();
    ASSERT_TRUE(prepared.Job.PWMInfo && prepared.Job.PWMInfo->TwmInfo);
    const TTextInfo& info = prepared.Job.PWMInfo->TwmInfo->TextInfo;
    EXPECT_FALSE(info.IsPre);
    ASSERT_EQ(info.WarterMarkList.size(), 2u);
    EXPECT_EQ(info.WarterMarkList[0],
              (QStringList{QStringLiteral("a 001"), QStringLiteral("05/30/2008 15:56:01")}));
    EXPECT_EQ(info.WarterMarkList[1],
              (QStringList{QStringLiteral("b 002"), QStringLiteral("05/30/2008 15:56:01")}));
    EXPECT_EQ(info.Text, text.TextInfo.Text);
    EXPECT_EQ(prepared.Job.DesFiles.value(1), out() + QStringLiteral("/b_002.jpg"));
}

// The command line gathers the records itself: the format options as it set them, the name of
// one output document apart from the pattern.
class GatheredJob : public Trigger {
protected:
    // The gathered job names its own sources, folder and preset, while the images come from the
    // fixture's request.
    GatheredJob() {
        job.SrcFiles = request.SrcFiles;
        job.DesFolder = out();
        job.PreNameIdx = rpCustom;
    }

    // counterStart acts like CounterStart in the request overload: 41 gives 042 first.
    TPreparedConversion prepare(const QString& pattern, int counterStart = 0) {
        return PrepareConversion(job, pattern, request.Images, counterStart, wildcards, host);
    }

    TConvertInfo job;
};

// Format options the caller set, here PNG compression 9, pass through unchanged, while names and
// watermark texts are still expanded per image.
TEST_F(GatheredJob, KeepsItsRecordsAndCountsAfterTheStart) {
    job.Format = ifPng;
    TPngFormatInfo png;
    png.Compression = 9;
    job.PFormatInfo = png;
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("No. {Counter}")};
    job.PWMInfo = TWatermarkInfo{text, std::nullopt};
    const TPreparedConversion prepared = prepare(QStringLiteral("IMG_{Counter}"), 41);
    ASSERT_EQ(prepared.Check, TConvertCheck::Passed);
    EXPECT_EQ(prepared.Job.DesFiles, (QStringList{out() + QStringLiteral("/IMG_042.png"),
                                                  out() + QStringLiteral("/IMG_043.png")}));
    EXPECT_EQ(prepared.Job.ImageCount, 2);
    ASSERT_TRUE(std::holds_alternative<TPngFormatInfo>(prepared.Job.PFormatInfo));
    EXPECT_EQ(std::get<TPngFormatInfo>(prepared.Job.PFormatInfo).Compression, 9);
    ASSERT_TRUE(prepared.Job.PWMInfo && prepared.Job.PWMInfo->TwmInfo);
    const auto& texts = prepared.Job.PWMInfo->TwmInfo->TextInfo.WarterMarkList;
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], QStringList{QStringLiteral("No. 042")});
    EXPECT_EQ(texts[1], QStringList{QStringLiteral("No. 043")});
}

// The pattern is checked even though one document is written. Once it passes, the slash is
// replaced in the document name and no per-file names are planned.
TEST_F(GatheredJob, OneDocumentChecksThePatternAndNamesTheDocument) {
    job.Format = ifPdf;
    job.InOneDoc = true;
    job.EdtName = QStringLiteral("album/2024");
    EXPECT_EQ(prepare(QStringLiteral("a:b")).Check, TConvertCheck::PatternRejected);
    EXPECT_EQ(host.messageTexts(), QStringList{Forbidden});

    const TPreparedConversion prepared = prepare(QStringLiteral("{Original_Name}"));
    ASSERT_EQ(prepared.Check, TConvertCheck::Passed);
    EXPECT_EQ(prepared.Job.EdtName, QStringLiteral("album_2024"));
    EXPECT_TRUE(prepared.Job.DesFiles.isEmpty());
}

// The trailing blank is trimmed before the folder is looked up. The only message is the create
// question, and Yes creates the folder.
TEST_F(GatheredJob, MissingFolderIsCreatedOnRequest) {
    job.DesFolder = out() + QStringLiteral("/new ");
    host.Answers = {TMsgAnswer::Yes};
    const TPreparedConversion prepared = prepare(QStringLiteral("{Original_Name}"));
    ASSERT_EQ(prepared.Check, TConvertCheck::Passed);
    EXPECT_EQ(host.messageTexts(), QStringList{Missing});
    EXPECT_TRUE(QFileInfo(out() + QStringLiteral("/new")).isDir());
    EXPECT_EQ(prepared.Job.DesFiles.value(0), out() + QStringLiteral("/new/a.jpg"));
}
} // namespace
