/*
 * Runs the built orvelle-cli as a child process over small generated pictures in a temporary home
 * folder. It checks the exit code, standard output, the error lines and the files the run leaves,
 * reading the outputs back with ImageMagick, qpdf and exiftool. The fixture's SetUp writes the
 * shared sources, and path() builds paths under the home and creates their parent folders. Files
 * and Facts turn an output folder into a sorted list of name=facts strings that each case compares
 * whole. One table test covers single options, one compares the bytes of one-job and two-job runs,
 * and one sends signals mid-batch and checks that every file left is complete.
 */
#include "CliProcess.h"
#include "support/PictureFiles.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <exiv2/exiv2.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

// orvelle-cli run over small pictures as a user runs it; the outputs are read back with
// ImageMagick, qpdf and exiftool.
namespace {
// Every pixel of the file decodes, not only its header.
bool DecodesWhole(const QString& file) {
    // The fail_on option makes vips raise on any decode error. avg() forces every pixel to be
    // read, because vips loads lazily and opening a file reads little more than its header, so a
    // truncated file ends in the catch.
    try {
        vips::VImage::new_from_file(QFile::encodeName(file).constData(),
                                    vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR))
            .avg();
        return true;
    } catch (const vips::VError&) {
        return false;
    }
}

class CliRuns : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body, so a machine without one of the tools on its
        // PATH reports the test as skipped rather than failed.
        for (const char* tool : {"identify", "qpdf", "exiftool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
                GTEST_SKIP() << tool << " is not installed";
        }
        // a.png and c.png are the same 64x48 gradient, one mirrored, so they are two distinct
        // files of one size. b.png is 48x64 in a sub-folder, so only --recursive finds it and its
        // size tells it apart. bad.jpg has a JPEG name but text content, so that one input fails
        // to decode.
        SavePicture(Gradient(64, 48), path(QStringLiteral("pics/a.png")));
        SavePicture(Gradient(64, 48).flip(VIPS_DIRECTION_HORIZONTAL),
                    path(QStringLiteral("pics/c.png")));
        SavePicture(Gradient(48, 64), path(QStringLiteral("pics/sub/b.png")));
        home.writeFile(QStringLiteral("single/bad.jpg"), "not a picture");
        Camera(path(QStringLiteral("single/cam.jpg")));
    }

    // Only the parent of the path is created. path("out") therefore creates the home but not "out"
    // itself, and a run that writes nothing leaves no out folder to list.
    QString path(const QString& relative) const {
        const QString file = home.path() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(file).path());
        return file;
    }

    // A JPEG whose EXIF names the camera model "TestCam".
    static void Camera(const QString& file) {
        SavePicture(Gradient(64, 48), file);
        // The JPEG is saved first and then reopened with Exiv2. Its EXIF block is replaced by one
        // holding only the model and written back in place, so exiftool later reads "TestCam".
        auto image = Exiv2::ImageFactory::open(QFile::encodeName(file).toStdString());
        image->readMetadata();
        Exiv2::ExifData exif;
        exif["Exif.Image.Model"] = "TestCam";
        image->setExifData(exif);
        image->writeMetadata();
    }

    // Every file under the folder as name=facts: a PDF's page count; otherwise the format and
    // size that ImageMagick reads, and the camera model that exiftool reads, if any.
    static QStringList Files(const QString& folder) {
        QStringList files;
        // QDir::Hidden is included so that a dot-named temporary file left behind also appears in
        // the list and breaks the comparison. A folder that does not exist yields an empty list.
        QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            // Names are relative to the listed folder. For example, out/a.jpg becomes "a.jpg=JPEG
            // 64x48", and sorting makes the list independent of the order the directory is read
            // in.
            files << QDir(folder).relativeFilePath(file) + QLatin1Char('=') + Facts(file);
        }
        files.sort();
        return files;
    }

    static QString Facts(const QString& file) {
        // A PDF is described only by its page count. qpdf prints the count and a newline, which is
        // trimmed, so a three-page document reads "3 pages".
        if (file.endsWith(QLatin1String(".pdf")))
            return Tool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), file}).trimmed() +
                   QStringLiteral(" pages");
        // The "[0]" suffix makes identify read only the first frame, so a multi-frame file gives
        // one "FORMAT WxH" entry, not one per frame. %m is ImageMagick's format name, which is
        // "BMP3" for the BMP output.
        const QString facts =
            Tool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %wx%h"),
                                              file + QStringLiteral("[0]")});
        // -s3 prints the bare tag value. A file without a Model gives an empty string, and then no
        // trailing word is added to the facts.
        const QString model = Tool(QStringLiteral("exiftool"),
                                   {QStringLiteral("-s3"), QStringLiteral("-Model"), file})
                                  .trimmed();
        return model.isEmpty() ? facts : facts + QLatin1Char(' ') + model;
    }

    TTempHome home;
};

TEST_F(CliRuns, WhatEachOptionLeaves) {
    struct Case {
        const char* Name;
        QStringList Arguments; // $HOME stands for the home folder
        // Expected exit code: the table uses 0 for a full success, 1 when an input is missing or
        // fails, and 2 for a refused command line.
        int Code;
        const char* Folder; // where the outputs are listed, under the home folder
        QStringList Files;
        // An empty string means standard output must be empty. Otherwise the text is completed as
        // "N/M image(s) are converted.\n", so "2/3" matches "2/3 image(s) are converted.\n".
        const char* Out;    // standard output; nullptr: not looked at
        QStringList Errors; // one part of each error line, in order
    };
    const Case cases[] = {
        {"BMP", {"-f", "bmp", "$HOME/pics/a.png"}, 0, "out", {"a.bmp=BMP3 64x48"}, "1/1", {}},
        {"TGA", {"-f", "tga", "$HOME/pics/a.png"}, 0, "out", {"a.tga=TGA 64x48"}, "1/1", {}},
        {"PSD", {"-f", "psd", "$HOME/pics/a.png"}, 0, "out", {"a.psd=PSD 64x48"}, "1/1", {}},
        {"half size by --percent",
         {"--percent", "50", "$HOME/pics/a.png"},
         0,
         "out",
         {"a.jpg=JPEG 32x24"},
         "1/1",
         {}},
        {"a folder without its sub-folders",
         {"$HOME/pics"},
         0,
         "out",
         {"a.jpg=JPEG 64x48", "c.jpg=JPEG 64x48"},
         "2/2",
         {}},
        {"a folder with --recursive",
         {"--recursive", "$HOME/pics"},
         0,
         "out",
         {"a.jpg=JPEG 64x48", "b.jpg=JPEG 48x64", "c.jpg=JPEG 64x48"},
         "3/3",
         {}},
        {"--same-folder writes beside the source",
         {"--same-folder", "$HOME/pics/sub/b.png"},
         0,
         "pics/sub",
         {"b.jpg=JPEG 48x64", "b.png=PNG 48x64"},
         "1/1",
         {}},
        {"--on-missing stop converts nothing",
         {"--on-missing", "stop", "$HOME/pics/a.png", "$HOME/gone.png", "$HOME/pics/c.png"},
         1,
         "out",
         {},
         nullptr,
         {"missing: $HOME/gone.png"}},
        {"EXIF kept by default",
         {"$HOME/single/cam.jpg"},
         0,
         "out",
         {"cam.jpg=JPEG 64x48 TestCam"},
         "1/1",
         {}},
        {"--set KeepExif=false",
         {"--set", "KeepExif=false", "$HOME/single/cam.jpg"},
         0,
         "out",
         {"cam.jpg=JPEG 64x48"},
         "1/1",
         {}},
        {"an undecodable input counts as failed",
         {"$HOME/pics/a.png", "$HOME/single/bad.jpg", "$HOME/pics/c.png"},
         1,
         "out",
         {"a.jpg=JPEG 64x48", "c.jpg=JPEG 64x48"},
         "2/3",
         {"Can't convert \"$HOME/single/bad.jpg\""}},
        {"one PDF document, a page each",
         {"-f", "pdf", "--one-document", "album", "$HOME/pics/a.png", "$HOME/pics/c.png",
          "$HOME/pics/sub/b.png"},
         0,
         "out",
         {"album.pdf=3 pages"},
         nullptr,
         {}},
        {"one document refused for JPEG",
         {"-f", "jpg", "--one-document", "album", "$HOME/pics/a.png"},
         2,
         "out",
         {},
         "",
         {"--one-document needs the format pdf, tif or gif", "Try 'orvelle-cli --help'."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList arguments = c.Arguments;
        // $HOME is swapped for the real temporary folder, which differs on each run, so the table
        // itself stays fixed.
        arguments.replaceInStrings(QStringLiteral("$HOME"), home.path());
        // The case with --same-folder writes beside its source and is given no destination. Every
        // other case gets "-d HOME/out" put in front of its own arguments.
        if (!arguments.contains(QStringLiteral("--same-folder")))
            arguments = QStringList{QStringLiteral("-d"), path(QStringLiteral("out"))} + arguments;
        const TCliRun run = RunCli(arguments, home.path());
        EXPECT_EQ(run.Code, c.Code);
        // For "--on-missing stop" the out folder is never made, so the empty listing shows that
        // nothing was written.
        EXPECT_EQ(Files(path(QLatin1String(c.Folder))), c.Files);
        if (c.Out) {
            const QString out = QLatin1String(c.Out);
            EXPECT_EQ(run.Out,
                      out.isEmpty() ? out : out + QStringLiteral(" image(s) are converted.\n"));
        }
        // The counts are compared before the loop below indexes run.Errors. Being an ASSERT, a
        // mismatch ends the whole test, not just this case, and the message shows all the error
        // lines joined by '|'.
        ASSERT_EQ(run.Errors.size(), c.Errors.size())
            << run.Errors.join(QLatin1Char('|')).toStdString();
        for (qsizetype i = 0; i < c.Errors.size(); ++i) {
            QString part = c.Errors[i];
            part.replace(QStringLiteral("$HOME"), home.path());
            EXPECT_TRUE(run.Errors[i].contains(part)) << run.Errors[i].toStdString();
        }
        // Outputs are removed after each case, including the b.jpg that --same-folder writes in
        // pics/sub. Each case then starts from only the sources SetUp wrote, so neither listings
        // nor folder inputs see earlier outputs.
        QDir(path(QStringLiteral("out"))).removeRecursively();
        QFile::remove(path(QStringLiteral("pics/sub/b.jpg")));
    }
}

// Converting one image at a time or two at once writes the same bytes.
TEST_F(CliRuns, ParallelRunWritesTheSameFiles) {
    // Six sources, 120 to 170 pixels wide in steps of 10 and 90 high, so each output has different
    // content.
    for (int i = 0; i < 6; ++i)
        SavePicture(Gradient(120 + 10 * i, 90), path(QStringLiteral("many/%1.png").arg(i)));
    const QString many = path(QStringLiteral("many"));
    // The same folder is converted once with -j 1 into out1 and once with -j 2 into out2. The text
    // watermark gives each job drawing work as well as encoding.
    for (const char* jobs : {"1", "2"}) {
        const TCliRun run =
            RunCli({QStringLiteral("-q"), QStringLiteral("-j"), QLatin1String(jobs),
                    QStringLiteral("-d"), path(QLatin1String("out") + QLatin1String(jobs)),
                    QStringLiteral("--text"), QStringLiteral("{Original_Name}"), many},
                   home.path());
        ASSERT_EQ(run.Code, 0) << jobs;
    }
    // entryList sorts by name by default, so the two lists can be compared directly. Six names
    // means one output per source.
    const QStringList names = QDir(path(QStringLiteral("out1"))).entryList(QDir::Files);
    ASSERT_EQ(names.size(), 6);
    EXPECT_EQ(QDir(path(QStringLiteral("out2"))).entryList(QDir::Files), names);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        QFile one(path(QStringLiteral("out1/") + name)), two(path(QStringLiteral("out2/") + name));
        ASSERT_TRUE(one.open(QIODevice::ReadOnly) && two.open(QIODevice::ReadOnly));
        // Comparing inside EXPECT_TRUE reports a mismatch without printing the whole contents of
        // both files.
        EXPECT_TRUE(one.readAll() == two.readAll());
    }
}

// Ctrl-C, TERM or HUP in the middle of a batch: the count it reports is the number of files
// written, no file is left half written and no temporary file is left.
TEST_F(CliRuns, InterruptStopsWithWhatIsWritten) {
    // Forty copies of a 1600x1200 picture make a batch that is still running when the first output
    // appears. EXPECT_LT below relies on the signal landing before all forty are written.
    constexpr int Sources = 40;
    const QString first = path(QStringLiteral("many/00.png"));
    SavePicture(Gradient(1600, 1200), first);
    for (int i = 1; i < Sources; ++i)
        QFile::copy(first, path(QStringLiteral("many/%1.png").arg(i, 2, 10, QLatin1Char('0'))));
    const QString out = path(QStringLiteral("out"));
    const struct {
        const char* Name;
        int Signal;
        QStringList Arguments;
        bool Document; // one TIFF document, interrupted while its temporary file grows
    } cases[] = {
        {"Ctrl-C", SIGINT, {}, false},
        {"TERM", SIGTERM, {}, false},
        {"HUP", SIGHUP, {}, false},
        {"TERM while one document is written",
         SIGTERM,
         {QStringLiteral("-f"), QStringLiteral("tif"), QStringLiteral("--one-document"),
          QStringLiteral("all")},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(out).removeRecursively();
        QProcess cli;
        // The program is started directly with QProcess rather than through RunCli, because the
        // test has to signal it while it runs. -j 1 converts the sources one at a time.
        cli.start(QStringLiteral(ORVELLE_CLI),
                  c.Arguments + QStringList{QStringLiteral("-j"), QStringLiteral("1"),
                                            QStringLiteral("-d"), out,
                                            path(QStringLiteral("many"))});
        ASSERT_TRUE(cli.waitForStarted());
        // Interrupted once the first output, or the document's temporary file, is there.
        const QDir::Filters seen = c.Document ? QDir::Files | QDir::Hidden : QDir::Files;
        QElapsedTimer clock;
        clock.start();
        // Polls every 5 ms and stops waiting once output appears, the program stops running, or 60
        // seconds pass.
        while (QDir(out).entryList(seen).isEmpty() && cli.state() == QProcess::Running &&
               clock.elapsed() < 60000)
            QThread::msleep(5);
        ASSERT_EQ(::kill(pid_t(cli.processId()), c.Signal), 0);
        const TCliRun run = Finished(cli);

        const QStringList written = QDir(out).entryList(QDir::Files | QDir::Hidden);
        // Each of the three signals is expected to end the run with code 1, the same code as a run
        // with a failed input.
        EXPECT_EQ(run.Code, 1);
        // An interrupted single document prints no count line and leaves at most one file.
        // Separate files must number fewer than the 40 sources, and the count line must name
        // exactly the files left, e.g. "7/40 image(s) are converted.\n" when seven remain.
        if (c.Document) {
            EXPECT_EQ(run.Out, QString());
            EXPECT_LE(written.size(), 1);
        } else {
            EXPECT_LT(written.size(), Sources);
            EXPECT_EQ(
                run.Out,
                QStringLiteral("%1/%2 image(s) are converted.\n").arg(written.size()).arg(Sources));
        }
        // Every file left must have a visible name and decode in full, so no temporary file
        // remains and no output is half written.
        for (const QString& name : written) {
            SCOPED_TRACE(name.toStdString());
            EXPECT_FALSE(name.startsWith(QLatin1Char('.')));
            EXPECT_TRUE(DecodesWhole(out + QLatin1Char('/') + name));
        }
    }
}
} // namespace
