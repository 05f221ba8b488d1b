/*
 * Runs the command-line converter as a child process on pictures made in a temporary home, and
 * checks how it names, places and replaces its outputs. The CliNaming fixture makes src/ when it
 * is built. picture() writes a solid picture whose width tells which source an output came from.
 * run() puts -q and -d out/ in front of every argument list. outputs() reads the output folder
 * back as name=width entries, or name=keep for a file seeded with the bytes "keep". Table-driven
 * tests loop over cases and wipe out/ so each case meets only its own files.
 */
#include "CliProcess.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

namespace {
// Gives an empty string when the file is not there, so the caller can skip the test rather than
// fail it.
QString CameraPhoto(const QString& name) {
    const QString path =
        qEnvironmentVariable("ORVELLE_SHARED_DATA") + QStringLiteral("/camera/") + name;
    return QFileInfo::exists(path) ? path : QString();
}

class CliNaming : public testing::Test {
protected:
    // Only src/ is made here. out/ is left for the program to create, which is what lets
    // RefusedBeforeAnythingIsWritten check that it never appeared.
    CliNaming() { QDir().mkpath(src({})); }

    QString src(const QString& name) const { return home.path() + QStringLiteral("/src/") + name; }
    // With no name this is the folder path with a trailing slash, as passed to -d.
    QString out(const QString& name = {}) const {
        return home.path() + QStringLiteral("/out/") + name;
    }

    // A picture `width` pixels wide, so that each output shows which source it came from.
    QString picture(const QString& name, int width) const {
        // The height is always 24, so only the width tells one source from another, e.g. 32 for
        // a.png and 40 for b.png.
        SolidPicture(width, 24, {200, 40, 40}).write_to_file(QFile::encodeName(src(name)));
        return src(name);
    }

    // -q keeps the summary off stdout. Tests that check the printed counts call RunCli themselves
    // without it.
    TCliRun run(const QStringList& arguments) const {
        return RunCli(QStringList{QStringLiteral("-q"), QStringLiteral("-d"), out()} + arguments,
                      home.path());
    }

    // Every entry of the output folder as name=width, or name=keep for the file that stood
    // there before the run.
    QStringList outputs() const {
        QStringList entries;
        // Hidden entries and folders are listed too, so any stray entry makes a comparison fail.
        // Sorting by name fixes the order the expected lists are written in.
        for (const QFileInfo& entry : QDir(out()).entryInfoList(
                 QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
            QFile file(entry.filePath());
            // A seeded file counts as kept only when its whole content is exactly "keep". Anything
            // else is decoded as an image.
            const bool kept = file.open(QIODevice::ReadOnly) && file.readAll() == "keep";
            const QString width =
                kept
                    ? QStringLiteral("keep")
                    : QString::number(
                          vips::VImage::new_from_file(QFile::encodeName(entry.filePath())).width());
            entries << entry.fileName() + QLatin1Char('=') + width;
        }
        return entries;
    }

    // Every path in these tests lies under this folder, and run() passes it to RunCli as well.
    TTempHome home;
};

TEST_F(CliNaming, Patterns) {
    struct Case {
        const char* Name;
        QStringList Arguments;
        QStringList Outputs;
    };
    // The counter follows the start value: with no --counter-start the first image gets 001, with
    // 41 it gets 042, and with 99 it gets 100. This shows three-digit padding that does not cut
    // longer numbers. Pictures with no EXIF turn {EXIF_Model} into nothing, so the first output
    // falls back to image.jpg and the second clashes into image_001.jpg. A --rename after --preset
    // replaces the preset's pattern.
    const Case cases[] = {
        {"the original name by default", {}, {"a.jpg=32", "b.jpg=40"}},
        {"counter", {"--rename", "IMG_{Counter}"}, {"IMG_001.jpg=32", "IMG_002.jpg=40"}},
        {"counter after --counter-start",
         {"--rename", "IMG_{Counter}", "--counter-start", "41"},
         {"IMG_042.jpg=32", "IMG_043.jpg=40"}},
        {"original name and counter preset",
         {"--preset", "original-counter", "--counter-start", "99"},
         {"a_100.jpg=32", "b_101.jpg=40"}},
        {"wildcards in any case",
         {"-f", "png", "--rename", "{original_name}_{IMAGE_WIDTH}x{image_height}"},
         {"a_32x24.png=32", "b_40x24.png=40"}},
        {"a pattern that comes out empty",
         {"--rename", "{EXIF_Model}"},
         {"image.jpg=32", "image_001.jpg=40"}},
        {"a preset whose pattern is edited turns custom",
         {"--preset", "original-counter", "--rename", "{Original_Name}-{Counter}"},
         {"a-001.jpg=32", "b-002.jpg=40"}},
    };
    // The sources are made once for all cases, since only out/ is wiped between them.
    const QStringList sources{picture(QStringLiteral("a.png"), 32),
                              picture(QStringLiteral("b.png"), 40)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Options come before the source paths.
        const TCliRun result = run(c.Arguments + sources);
        EXPECT_EQ(result.Code, 0);
        EXPECT_EQ(result.Errors, QStringList());
        EXPECT_EQ(outputs(), c.Outputs);
        // Wiping here keeps the next case's outputs() from seeing these files.
        QDir(out()).removeRecursively();
    }
}

TEST_F(CliNaming, ExifWildcardsOfCameraPhotographs) {
    // The values as exiftool reads them, dates, times and exposure with hyphens.
    const struct {
        const char* Photo;
        const char* Output;
    } cases[] = {
        {"Canon_40D.jpg", "Canon EOS 40D_7.1_1-160_135_05-30-2008_15-56-01.jpg"},
        {"Fujifilm_FinePix6900ZOOM.jpg", "FinePix6900ZOOM_4_-1_21.8_02-19-2001_06-40-05.jpg"},
        {"Samsung_Digimax_i50_MP3.jpg",
         "<Digimax i50 MP3, Samsung #1 MP3>_3.5_1-6_6.6_08-15-2006_17-50-57.jpg"},
    };
    // Six EXIF wildcards joined by underscores, so each expected name shows every value in order.
    const QString pattern = QStringLiteral("{EXIF_Model}_{EXIF_FNumber}_{EXIF_ExposureTime}_"
                                           "{EXIF_FocalLength}_{EXIF_DateOriginal}_"
                                           "{EXIF_TimeOriginal}");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Photo);
        const QString photo = CameraPhoto(QString::fromLatin1(c.Photo));
        // The skip ends the whole test at the first missing photograph. Cases already checked
        // still count.
        if (photo.isEmpty())
            GTEST_SKIP() << "no camera photographs in ORVELLE_SHARED_DATA";
        const TCliRun result = run({QStringLiteral("--rename"), pattern, photo});
        EXPECT_EQ(result.Code, 0);
        // Exactly one file is expected per photograph, which also proves that nothing else was
        // written.
        EXPECT_EQ(QDir(out()).entryList(QDir::Files), QStringList{QString::fromLatin1(c.Output)});
        QDir(out()).removeRecursively();
    }
}

TEST_F(CliNaming, OnExistsAnswersEveryClash) {
    struct Case {
        const char* Name;
        const char* Policy;
        bool FileThere; // out/a.jpg exists before the run
        QStringList Outputs;
        int Code;
    };
    // A run with a.jpg (32) and a.png (40) makes both want a.jpg. With rename and a file already
    // there, the file stays as keep and the sources take a_001 and a_002 in argument order. Skip
    // keeps whichever was there first: the seeded file, or the 32-wide picture within the run.
    const Case cases[] = {
        {"rename within the run", "rename", false, {"a.jpg=32", "a_001.jpg=40"}, 0},
        {"rename on disk", "rename", true, {"a.jpg=keep", "a_001.jpg=32", "a_002.jpg=40"}, 0},
        {"overwrite within the run: the later image wins", "overwrite", false, {"a.jpg=40"}, 0},
        {"overwrite on disk", "overwrite", true, {"a.jpg=40"}, 0},
        {"skip within the run", "skip", false, {"a.jpg=32"}, 0},
        {"skip on disk", "skip", true, {"a.jpg=keep"}, 0},
    };
    // Single-frame sources: the pages of a TIFF or GIF source never replace an existing file.
    const QStringList sources{picture(QStringLiteral("a.jpg"), 32),
                              picture(QStringLiteral("a.png"), 40)};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Seeded after the previous case wiped out/, so only the cases that ask for it meet an
        // existing a.jpg.
        if (c.FileThere)
            home.writeFile(QStringLiteral("out/a.jpg"), "keep");
        const TCliRun result = run(
            QStringList{QStringLiteral("--on-exists"), QString::fromLatin1(c.Policy)} + sources);
        EXPECT_EQ(result.Code, c.Code);
        EXPECT_EQ(outputs(), c.Outputs);
        EXPECT_EQ(result.Errors, QStringList());
        QDir(out()).removeRecursively();
    }
}

// An output left out by --on-exists skip counts as neither converted nor failed: the run
// succeeds unless something else failed, and says how many it skipped.
TEST_F(CliNaming, SkippedOutputsAreNoFailure) {
    // Three 32-wide pictures. Their outputs a.jpg, b.jpg and c.jpg are what the cases seed as
    // existing.
    QStringList sources;
    for (const char* name : {"a", "b", "c"})
        sources << picture(QString::fromLatin1(name) + QStringLiteral(".png"), 32);
    // A file with text in it, so the program finds it but cannot decode it.
    const QString broken = home.writeFile(QStringLiteral("src/broken.png"), "not a picture");
    // The path is never created.
    const QString gone = src(QStringLiteral("gone.png"));
    const struct {
        const char* Name;
        QStringList Existing; // outputs there before the run
        QStringList Extra;    // sources besides a, b and c
        QString Out;
        int Code;
        int Errors;
    } cases[] = {
        {"every output exists",
         {"a", "b", "c"},
         {},
         QStringLiteral(
             "0/3 image(s) are converted.\n3 image(s) are skipped: the output exists.\n"),
         0,
         0},
        {"some outputs exist",
         {"b"},
         {},
         QStringLiteral(
             "2/3 image(s) are converted.\n1 image(s) are skipped: the output exists.\n"),
         0,
         0},
        {"no output exists", {}, {}, QStringLiteral("3/3 image(s) are converted.\n"), 0, 0},
        {"a source that cannot be read",
         {"a"},
         {broken},
         QStringLiteral(
             "2/4 image(s) are converted.\n1 image(s) are skipped: the output exists.\n"),
         1,
         1},
        {"a missing source",
         {"a"},
         {gone},
         QStringLiteral(
             "2/4 image(s) are converted.\n1 image(s) are skipped: the output exists.\n"),
         1,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Wiping before each case clears the previous case's outputs and seeds, so Existing alone
        // decides what is there.
        QDir(out()).removeRecursively();
        for (const QString& name : c.Existing)
            home.writeFile(QStringLiteral("out/%1.jpg").arg(name), "keep");
        // Called without -q so that the summary lines reach result.Out.
        const TCliRun result =
            RunCli(QStringList{QStringLiteral("-d"), out(), QStringLiteral("--on-exists"),
                               QStringLiteral("skip")} +
                       sources + c.Extra,
                   home.path());
        EXPECT_EQ(result.Code, c.Code);
        EXPECT_EQ(result.Out, c.Out);
        EXPECT_EQ(result.Errors.size(), c.Errors)
            << result.Errors.join(QLatin1Char('\n')).toStdString();
        for (const QString& name : c.Existing)
            EXPECT_TRUE(outputs().contains(name + QStringLiteral(".jpg=keep")));
    }
}

TEST_F(CliNaming, OutputThatCannotBeOverwrittenIsSkipped) {
    // A folder under the output's name can never be replaced by a file.
    QDir().mkpath(out(QStringLiteral("a.jpg")));
    const QString source = picture(QStringLiteral("a.png"), 32);
    const TCliRun result =
        run({QStringLiteral("--on-exists"), QStringLiteral("overwrite"), source});
    EXPECT_EQ(result.Code, 1);
    // The refusal is reported as two lines: one naming the blocked output path, then one naming
    // the source that was skipped.
    EXPECT_EQ(result.Errors, (QStringList{QStringLiteral("orvelle-cli: Can't overwrite file \"") +
                                              out(QStringLiteral("a.jpg")) + QLatin1Char('"'),
                                          QStringLiteral("orvelle-cli: skipped: ") + source}));
    // The folder survives, and no file was written anywhere in out/.
    EXPECT_TRUE(QFileInfo(out(QStringLiteral("a.jpg"))).isDir());
    EXPECT_EQ(QDir(out()).entryList(QDir::Files), QStringList());
}

TEST_F(CliNaming, RefusedBeforeAnythingIsWritten) {
    const QString forbidden = QStringLiteral(
        "Output file name can not contain any of the following characters: \\/:*?\"<>|");
    struct Case {
        const char* Name;
        QStringList Arguments;
        QString Message;
    };
    const Case cases[] = {
        {"empty pattern",
         {"--preset", "custom", "--rename", ""},
         QStringLiteral("Please input valid output file name")},
        {"slash", {"--rename", "a/{Counter}"}, forbidden},
        {"question mark", {"--rename", "a?"}, forbidden},
        {"backslash", {"--rename", "a\\b"}, forbidden},
        {"unknown preset",
         {"--preset", "counter"},
         QStringLiteral("--preset is original, original-counter or custom")},
        {"counter below zero",
         {"--counter-start", "-1"},
         QStringLiteral("--counter-start wants a number from 0 to 999999999")},
        {"folder that cannot be made",
         {"-d", "/proc/orvelle/out"},
         QStringLiteral("Failed to create specified folder.: We recommend you change a "
                        "Directory to save image(s).")},
    };
    const QString source = picture(QStringLiteral("a.png"), 32);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCliRun result = run(c.Arguments + QStringList{source});
        EXPECT_EQ(result.Code, 2);
        // Only the first error line is compared, with the program's prefix added to the expected
        // message.
        EXPECT_EQ(result.Errors.value(0), QStringLiteral("orvelle-cli: ") + c.Message);
        EXPECT_FALSE(QFileInfo::exists(out()));
    }
}

TEST_F(CliNaming, NameFromTheFileStaysInsideTheFolder) {
    const QString source = src(QStringLiteral("a.jpg"));
    SolidPicture(32, 24, {200, 40, 40}).write_to_file(QFile::encodeName(source));
    // The picture is written first, then Exiv2 reopens it to add the camera model that the pattern
    // reads back.
    auto image = Exiv2::ImageFactory::open(QFile::encodeName(source).toStdString());
    image->readMetadata();
    // A fresh ExifData replaces whatever EXIF the file had, so the model is the only tag.
    Exiv2::ExifData exif;
    exif["Exif.Image.Model"] = "../../escaped";
    image->setExifData(exif);
    image->writeMetadata();

    const TCliRun result =
        run({QStringLiteral("--rename"), QStringLiteral("{EXIF_Model}"), source});
    EXPECT_EQ(result.Code, 0);
    // Each slash in the model becomes an underscore and the dots stay, so "../../escaped" gives
    // ".._.._escaped.jpg" inside out/.
    EXPECT_EQ(outputs(), QStringList{QStringLiteral(".._.._escaped.jpg=32")});
    // Checks every place the unaltered path could have reached, out/ and up to two levels above
    // it.
    for (const char* outside : {"/escaped.jpg", "/../escaped.jpg", "/../../escaped.jpg"})
        EXPECT_FALSE(QFileInfo::exists(out() + QString::fromLatin1(outside))) << outside;
}

TEST_F(CliNaming, OnExistsAnswersForTheOneDocument) {
    const struct {
        const char* Policy;
        QStringList Outputs;
        int Code;
        QStringList Errors;
    } cases[] = {
        {"rename", {"album.pdf", "album_001.pdf"}, 0, {}},
        {"skip", {"album.pdf"}, 0, {}},
    };
    const QString source = picture(QStringLiteral("a.png"), 32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Policy);
        // Reseeded each time because the previous case wiped out/.
        home.writeFile(QStringLiteral("out/album.pdf"), "keep");
        const TCliRun result =
            run({QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--one-document"),
                 QStringLiteral("album"), QStringLiteral("--on-exists"),
                 QString::fromLatin1(c.Policy), source});
        EXPECT_EQ(result.Code, c.Code);
        // With rename the document moves aside to album_001.pdf. With skip nothing new is written.
        EXPECT_EQ(QDir(out()).entryList(QDir::Files), c.Outputs);
        QStringList errors;
        for (const QString& error : c.Errors)
            errors << error.arg(out());
        EXPECT_EQ(result.Errors, errors);
        QDir(out()).removeRecursively();
    }
}

TEST_F(CliNaming, CountsAreReportedOnlyWhenThereIsATotal) {
    struct Case {
        const char* Name;
        QStringList Arguments;
        QString Out;
        int Code;
    };
    const QString source = picture(QStringLiteral("a.png"), 32);
    const QStringList document{QStringLiteral("-f"), QStringLiteral("pdf"),
                               QStringLiteral("--one-document"), QStringLiteral("album")};
    // The "document that is not replaced" case prints only the skipped line, with no 0/1 total.
    // The missing source prints nothing at all and exits 1.
    const Case cases[] = {
        {"a converted picture", {source}, QStringLiteral("1/1 image(s) are converted.\n"), 0},
        {"a document counts its pictures and is named",
         {QStringLiteral("-f"), QStringLiteral("pdf"), QStringLiteral("--one-document"),
          QStringLiteral("book"), source, picture(QStringLiteral("b.png"), 32)},
         QStringLiteral("2/2 image(s) are converted.\nDocument: book.pdf\n"),
         0},
        {"a missing source that is not skipped", {src(QStringLiteral("gone.png"))}, {}, 1},
        {"a document that is not replaced",
         document + QStringList{QStringLiteral("--on-exists"), QStringLiteral("skip"), source},
         QStringLiteral("1 image(s) are skipped: the output exists.\n"), 0},
    };
    // Seeded once and never wiped. Only the last case writes album.pdf; the others write a.jpg or
    // book.pdf, which do not clash with each other.
    home.writeFile(QStringLiteral("out/album.pdf"), "keep");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCliRun result =
            RunCli(QStringList{QStringLiteral("-d"), out()} + c.Arguments, home.path());
        EXPECT_EQ(result.Code, c.Code);
        EXPECT_EQ(result.Out, c.Out);
    }
}
} // namespace
