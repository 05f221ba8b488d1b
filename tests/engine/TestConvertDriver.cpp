/*
 * Runs whole conversions through the engine fixture on real pictures written to a temporary input
 * folder. Each test then inspects the output folder, the returned counts and what the scripted
 * host recorded. The cases cover sources missing before or during a run, cancelling mid-run with
 * one or several workers, numbered names for multi-page sources and removal of temporary files
 * left by killed runs. They also check identical output whatever the worker count, and refusal of
 * undecodable, option-suffixed or oversized sources. Tests use the fixture's engine and host, or
 * build a local TKoImageManager on its own scripted host when they need different answers.
 */
#include "EngineRunFixture.h"
#include "engine/EngineTexts.h"
#include "engine/ImageManager.h"
#include "imageio/TemporaryName.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <zlib.h>

namespace {
class ConvertDriver : public TEngineRun {
protected:
    // Writes count gradient JPEGs named p0.jpg, p1.jpg and so on, each one pixel wider than the
    // last, so every source differs.
    QStringList jpegs(int count, int size = 40) {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << SavePicture(Gradient(size + i, size), in(QStringLiteral("p%1.jpg").arg(i)));
        return paths;
    }
    // Hidden files are listed too, so any dot-named temporary file left behind would show up.
    // Sorting by name keeps comparisons stable.
    QStringList written() const {
        return QDir(out()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
};

TEST_F(ConvertDriver, MissingSourceAtTheStartIsSkippedOrStopsTheRun) {
    struct Case {
        const char* Name;
        TMsgAnswer Answer;
        int Converted;
        int Total;
        QStringList Files;
    };
    // Removing p1 before the run raises one question at the start. Yes converts the other two and
    // still reports a total of 3. No converts nothing and reports a total of 0.
    const Case cases[] = {
        {"Yes skips it",
         TMsgAnswer::Yes,
         2,
         3,
         {QStringLiteral("p0.jpg"), QStringLiteral("p2.jpg")}},
        {"No converts nothing", TMsgAnswer::No, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each pass starts from an empty output folder and freshly written sources.
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        const QStringList sources = jpegs(3);
        QFile::remove(sources[1]);
        TScriptedHost scripted;
        scripted.Answers = {c.Answer};
        TKoImageManager manager(scripted);
        const TConvertReturnInfo result =
            manager.ConvertImages(SeparateJob(sources, out(), ifJpg, TJpgFormatInfo{}));
        EXPECT_EQ(result.Converted, c.Converted);
        EXPECT_EQ(result.Total, c.Total);
        EXPECT_EQ(written(), c.Files);
        // One question is shown, as an error, for the one missing source.
        ASSERT_EQ(scripted.messages().size(), 1u);
        EXPECT_EQ(scripted.messages()[0].Text,
                  QStringLiteral("Source file does't exist.Skip all?"));
        EXPECT_EQ(scripted.messages()[0].Icon, TMsgIcon::Error);
    }
}

// ConvertToSeparateFiles finds missing sources as it goes and asks with a different text and a
// warning icon. One Yes covers both missing files, giving 2 converted out of 4.
TEST_F(ConvertDriver, SourceVanishedDuringTheRunIsAskedOnce) {
    const QStringList sources = jpegs(4);
    QFile::remove(sources[1]);
    QFile::remove(sources[2]);
    host.Answers = {TMsgAnswer::Yes};
    const TConvertReturnInfo result =
        engine.ConvertToSeparateFiles(SeparateJob(sources, out(), ifJpg, TJpgFormatInfo{}));
    EXPECT_EQ(result.Converted, 2);
    EXPECT_EQ(result.Total, 4);
    EXPECT_EQ(host.messageTexts(),
              QStringList{QStringLiteral("Source file does not exist. Skip all?")});
    EXPECT_EQ(host.messages()[0].Icon, TMsgIcon::Warning);

    // A No stops the run at the first missing source, after only p0 was written.
    TScriptedHost declining;
    declining.Answers = {TMsgAnswer::No};
    TKoImageManager manager(declining);
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    const TConvertReturnInfo stopped =
        manager.ConvertToSeparateFiles(SeparateJob(sources, out(), ifJpg, TJpgFormatInfo{}));
    EXPECT_EQ(stopped.Converted, 1);
    EXPECT_EQ(written(), QStringList{QStringLiteral("p0.jpg")});
}

// The scripted host cancels at its third progress step. With both one and three workers the image
// in progress is dropped and the count stops at 2 of 5.
TEST_F(ConvertDriver, CancelWhileTheThirdImageIsWrittenCountsTwo) {
    for (const int workers : {1, 3}) {
        SCOPED_TRACE(workers);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        TScriptedHost scripted;
        scripted.CancelAfterSteps = 3;
        TKoImageManager manager(scripted);
        manager.SetWorkers(workers);
        const TConvertReturnInfo result =
            manager.ConvertImages(SeparateJob(jpegs(5), out(), ifJpg, TJpgFormatInfo{}));
        EXPECT_EQ(result.Converted, 2);
        EXPECT_EQ(result.Total, 5);
        // Only the counted images are on disk, and no temporary file is left.
        EXPECT_EQ(written(), (QStringList{QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg")}));
        // At the end the progress dialog is closed, and it was opened with a single caption.
        EXPECT_FALSE(scripted.progressOpen());
        EXPECT_EQ(scripted.progressCaptions(), QStringList{QStringLiteral("Converting...")});
    }
}

TEST_F(ConvertDriver, PagesOfATiffSourceGetNumberedNames) {
    // A 30 by 90 picture with page-height 30 is saved as a three-page TIFF.
    vips::VImage pages = Gradient(30, 90).copy();
    pages.set("page-height", 30);
    const QString tiff = SavePicture(pages, in(QStringLiteral("a.tif")));
    const TConvertInfo job = SeparateJob({tiff}, out(), ifJpg, TJpgFormatInfo{});

    // The source counts once however many pages it has. The first page takes the plain name and
    // the others get (1) and (2).
    EXPECT_EQ(engine.ConvertImages(job).Converted, 1);
    EXPECT_EQ(written(), (QStringList{QStringLiteral("a(1).jpg"), QStringLiteral("a(2).jpg"),
                                      QStringLiteral("a.jpg")}));

    // With a.jpg there before the run (the user chose Overwrite), every page is numbered and
    // the old a.jpg stays as it was.
    QDir(out()).removeRecursively();
    QDir().mkpath(out());
    // A three-byte file already holds the first page's name.
    QFile old(out(QStringLiteral("a.jpg")));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // Now the first page is numbered (0) too, and the size check shows the old a.jpg was not
    // overwritten.
    EXPECT_EQ(engine.ConvertImages(job).Converted, 1);
    EXPECT_EQ(written(), (QStringList{QStringLiteral("a(0).jpg"), QStringLiteral("a(1).jpg"),
                                      QStringLiteral("a(2).jpg"), QStringLiteral("a.jpg")}));
    EXPECT_EQ(QFileInfo(out(QStringLiteral("a.jpg"))).size(), 3);
}

// A run removes what killed runs left in its destination before it writes there, to separate
// files and to one document alike, and leaves what it did not make.
TEST_F(ConvertDriver, RunRemovesLeftoversOfKilledRuns) {
    // A writer record whose Started is one less than this run's, marking an earlier run that was
    // killed.
    TTempWriter killed = ThisWriter();
    killed.Started -= 1;
    const QString source = jpegs(1)[0];
    const struct {
        const char* Name;
        TConvertInfo Job;
        QStringList Files;
    } cases[] = {
        {"separate files", SeparateJob({source}, out(), ifJpg, TJpgFormatInfo{}), {"p0.jpg"}},
        {"one document",
         DocumentJob({source}, out(), ifPdf, TPdfFormatInfo{}, QStringLiteral("doc")),
         {"doc.pdf"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        // This name comes from TemporaryName with the older writer record, so the run treats it as
        // a leftover. The .part file is named some other way and must survive.
        const QString leftover = TemporaryName(out(QStringLiteral("p0.jpg")), killed);
        const QString another = out(QStringLiteral(".p0.jpg.part"));
        for (const QString& path : {leftover, another}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        EXPECT_EQ(engine.ConvertImages(c.Job).Converted, 1);
        // After the run only the foreign file and the real outputs remain.
        EXPECT_EQ(written(), QStringList{QFileInfo(another).fileName()} + c.Files);
    }
}

// Converts the same six PNGs first with one worker and then with three, and requires the
// concatenated names and bytes of all outputs to be identical.
TEST_F(ConvertDriver, SeveralImagesAtOnceWriteWhatOneAtATimeWrites) {
    const QStringList sources = jpegs(6, 64);
    QByteArray sequential;
    for (const int workers : {1, 3}) {
        QDir(out()).removeRecursively();
        QDir().mkpath(out());
        engine.SetWorkers(workers);
        ASSERT_EQ(
            engine.ConvertImages(SeparateJob(sources, out(), ifPng, TPngFormatInfo{})).Converted,
            6);
        QByteArray all;
        for (const QString& name : written()) {
            QFile file(out(name));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            all += name.toUtf8() + file.readAll();
        }
        if (workers == 1)
            sequential = all;
        else
            EXPECT_TRUE(all == sequential);
    }
}

// A truncated copy of a real JPEG sits between the two good sources. It is reported once and left
// out of Converted, but it still counts in Total.
TEST_F(ConvertDriver, UndecodableSourceIsReportedAndNotCounted) {
    QStringList sources = jpegs(2);
    QFile broken(in(QStringLiteral("broken.jpg")));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    QFile good(sources[0]);
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    broken.write(good.readAll().left(400)); // cut short inside the picture data
    broken.close();
    sources.insert(1, broken.fileName());

    const TConvertReturnInfo result =
        engine.ConvertImages(SeparateJob(sources, out(), ifJpg, TJpgFormatInfo{}));
    EXPECT_EQ(result.Converted, 2);
    EXPECT_EQ(result.Total, 3);
    EXPECT_EQ(written(), (QStringList{QStringLiteral("p0.jpg"), QStringLiteral("p1.jpg")}));
    ASSERT_EQ(host.messages().size(), 1u);
    // The message names the file in quotes and puts the reason after \r\n.
    EXPECT_TRUE(host.messages()[0].Text.startsWith(QStringLiteral("Can't convert \"") +
                                                   broken.fileName() + QStringLiteral("\"\r\n")));
}

// The PNG loader fails on a bad header checksum without giving a reason; the failure must
// still read as one, not as a loaded picture without pixels.
TEST_F(ConvertDriver, FailureWithoutAReasonIsStillReported) {
    const QString path = SavePicture(Gradient(40, 30), in(QStringLiteral("crc.png")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // The 8-byte signature and the IHDR chunk's 4-byte length, 4-byte type and 13 data bytes put
    // its CRC at offsets 29 to 32. One flipped bit there makes the header fail its check while the
    // rest of the file is intact.
    QByteArray png = file.readAll();
    png[32] = static_cast<char>(png[32] ^ 0x40); // the last byte of the IHDR checksum
    file.seek(0);
    file.write(png);
    file.close();

    const TConvertReturnInfo result =
        engine.ConvertImages(SeparateJob({path}, out(), ifJpg, TJpgFormatInfo{}));
    // Nothing is written, and exactly one failure message names the file.
    EXPECT_EQ(result.Converted, 0);
    EXPECT_TRUE(written().isEmpty());
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(host.messages()[0].Text.startsWith(QStringLiteral("Can't convert \"") + path));
}

// Each failure gives its own reason, not the reasons of the files that failed before it.
TEST_F(ConvertDriver, FailureReasonsDoNotCarryEarlierFailures) {
    // Two files with the same 11-byte start and 64 filler bytes, so both should fail for the same
    // reason.
    QStringList broken;
    for (const char* name : {"first.jpg", "second.jpg"}) {
        QFile file(in(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00", 11) + QByteArray(64, 'x'));
        broken << file.fileName();
    }
    for (const QString& path : broken)
        engine.ConvertImages(SeparateJob({path}, out(), ifJpg, TJpgFormatInfo{}));
    ASSERT_EQ(host.messages().size(), 2u);
    // The reason is everything after the first line break of the message.
    const auto reason = [](const QString& text) { return text.section(QLatin1Char('\n'), 1); };
    EXPECT_FALSE(reason(host.messages()[0].Text).isEmpty());
    // Equal reasons for equal files show that the second message did not collect the first
    // failure's reason.
    EXPECT_EQ(reason(host.messages()[1].Text), reason(host.messages()[0].Text));
}

// "p0.jpg[shrink=2]" would be read as p0.jpg loaded at half size.
TEST_F(ConvertDriver, NameEndingInOptionsIsRefusedNotReadAsAnotherFile) {
    // A real file whose name ends in [shrink=2] is refused outright, with one message and nothing
    // written.
    const QString other = jpegs(1)[0];
    const QString named = other + QStringLiteral("[shrink=2]");
    ASSERT_TRUE(QFile::copy(other, named));
    const TConvertReturnInfo result =
        engine.ConvertImages(SeparateJob({named}, out(), ifJpg, TJpgFormatInfo{}));
    EXPECT_EQ(result.Converted, 0);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_EQ(host.messages().size(), 1u);
}

TEST_F(ConvertDriver, DecompressionBombIsRefusedFromItsHeader) {
    // A PNG whose header claims 100000 x 100000 pixels.
    const QString path = SavePicture(Gradient(8, 8), in(QStringLiteral("bomb.png")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray png = file.readAll();
    // Big-endian 100000, written as both the width at offset 16 and the height at offset 20 of
    // IHDR.
    const QByteArray side("\x00\x01\x86\xa0", 4);
    png.replace(16, 4, side);
    png.replace(20, 4, side);
    // The CRC covers the chunk type and the 13 data bytes, 17 bytes from offset 12. It is stored
    // big-endian at 29, so the header stays valid and only its size can cause the refusal.
    const quint32 crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    const char crcBytes[4] = {char(crc >> 24), char(crc >> 16), char(crc >> 8), char(crc)};
    png.replace(29, 4, QByteArray(crcBytes, 4));
    file.seek(0);
    file.write(png);
    file.close();

    const TConvertReturnInfo result =
        engine.ConvertImages(SeparateJob({path}, out(), ifJpg, TJpgFormatInfo{}));
    EXPECT_EQ(result.Converted, 0);
    EXPECT_TRUE(written().isEmpty());
    ASSERT_EQ(host.messages().size(), 1u);
    // The refusal comes from the header's dimensions, which the message reports.
    EXPECT_TRUE(host.messages()[0].Text.contains(QStringLiteral("too large: 100000 x 100000")));

    // Limits set on the engine apply to later runs. With MaxPixels 100, even a 40 by 40 JPEG of
    // 1600 pixels is refused.
    TDecodeLimits small;
    small.MaxPixels = 100;
    engine.SetDecodeLimits(small);
    EXPECT_EQ(engine.ConvertImages(SeparateJob(jpegs(1), out(), ifJpg, TJpgFormatInfo{})).Converted,
              0);
}

TEST_F(ConvertDriver, OutputOverItsOwnSourceIsSafe) {
    const QStringList sources = jpegs(1, 50);
    // Writing to the input folder makes the planned output path equal the source path.
    TConvertInfo job = SeparateJob(sources, in({}), ifJpg, TJpgFormatInfo{});
    ASSERT_EQ(job.DesFiles[0], sources[0]);
    EXPECT_EQ(engine.ConvertImages(job).Converted, 1);
    // The source is replaced by a readable three-band picture, and the folder still holds just one
    // file, so no temporary copy remains.
    EXPECT_EQ(MeanColour(sources[0]).size(), 3u);
    EXPECT_EQ(QDir(in({})).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// A DesFiles entry of "skip" leaves that source out. It is neither converted nor stepped, so
// progress ends at 2 of a maximum of 3 while Total stays 3.
TEST_F(ConvertDriver, SkipEntriesAreNotConvertedNorStepped) {
    TConvertInfo job = SeparateJob(jpegs(3), out(), ifJpg, TJpgFormatInfo{});
    job.DesFiles[1] = QStringLiteral("skip");
    const TConvertReturnInfo result = engine.ConvertImages(job);
    EXPECT_EQ(result.Converted, 2);
    EXPECT_EQ(result.Total, 3);
    EXPECT_EQ(host.progressValue(), 2);
    EXPECT_EQ(host.progressMaximum(), 3);
}
} // namespace
