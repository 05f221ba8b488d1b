/*
 * Checks what a user sees when a conversion fails. Each check runs TKoImageManager against a
 * TScriptedHost that records each message, progress step and callback. A damaged or mislabelled
 * source must give one message: its first line names the file and its next line opens with the
 * program's own reason. A page that fails inside a document must cost only that page. A
 * destination that fills up or vanishes must stop the run with a single message. The
 * FailureMessages fixture builds broken TIFFs from a saved gradient, and FullDestination mounts a
 * 2 MB tmpfs for the full-disk case.
 */
#include "EngineRunFixture.h"
#include "engine/EngineTexts.h"
#include "engine/ImageManager.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/mount.h>

// Failures as the user reads them: the program's reason in its own words, the library's text
// only as a detail, and a destination that takes no more stopping the run with one message.
namespace {
// Start of the second message line for pictures whose format is recognised but whose data fails to
// decode; startsWith is used, so a library detail may follow it.
const char* const DamagedLead = "The picture is damaged and cannot be read";
// Lead for files whose content matches no readable picture format, whatever their extension says.
const char* const UnsupportedLead = "Unknown or unsupported image format";

// Replaces the file's contents. ASSERT_TRUE in a void helper returns only from the helper, so a
// failed open marks the test failed but lets the caller go on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns an empty array when the file cannot be opened, so a missing file reads as zero bytes
// instead of failing here.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Pages of a document: a PDF's as qpdf counts them (libvips may not read PDF here).
int PageCount(const QString& document) {
    // Chosen by extension alone. qpdf prints the count as text, which is trimmed and parsed, and
    // toInt gives 0 on anything unparsable; other documents report their count in libvips' n-pages
    // metadata.
    if (document.endsWith(QLatin1String(".pdf")))
        return Tool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), document})
            .trimmed()
            .toInt();
    return vips::VImage::new_from_file(QFile::encodeName(document).constData())
        .get_int(VIPS_META_N_PAGES);
}

// A message that leaks none of a library's own source lines and names the file once.
void ExpectPlainWords(const QString& text, const QString& path) {
    // Fragments of the source locations some libraries append to their errors; either one means
    // raw library text reached the user.
    EXPECT_FALSE(text.contains(QStringLiteral("@ error/"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral(".c/"))) << text.toStdString();
    // Exactly once: a message that named the file in its first line and again inside a library
    // detail would show it twice.
    EXPECT_EQ(text.count(QFileInfo(path).fileName()), 1) << text.toStdString();
}

class FailureMessages : public TEngineRun {
protected:
    // A TIFF cut after `keep` of its bytes.
    QString truncatedTiff(const QString& name, double keep) {
        // Saved with LZW so the strips hold compressed data, which the cut and scrambled variants
        // below damage.
        const QString path = SavePicture(Gradient(300, 200), in(name),
                                         vips::VImage::option()->set("compression", "lzw"));
        const QByteArray bytes = Read(path);
        // The new length is bytes.size() * keep, truncated toward zero: 0.5 halves the file, 0.02
        // keeps only its first fiftieth, inside the header.
        Write(path, bytes.left(static_cast<int>(bytes.size() * keep)));
        return path;
    }
    // An LZW TIFF whose strips are overwritten in the middle: its header reads, its pixels
    // do not.
    QString scrambledTiff(const QString& name) {
        const QString path = SavePicture(Gradient(300, 200), in(name),
                                         vips::VImage::option()->set("compression", "lzw"));
        QByteArray bytes = Read(path);
        // Overwrites 2000 bytes from a third of the way in with 0xff. The replacement has the same
        // length, so the file size and every offset in the header stay as they were.
        bytes.replace(bytes.size() / 3, 2000, QByteArray(2000, '\xff'));
        Write(path, bytes);
        return path;
    }
};

TEST_F(FailureMessages, UnreadablePicturesAreNamedInTheUsersTerms) {
    struct Case {
        const char* Name;
        QString Path;
        const char* Lead;
    };
    // Short files that open like a WebP and a HEIC and hold only filler after their heads. The
    // explicit lengths keep the embedded zero bytes that a plain C string would end at.
    const QByteArray webp =
        QByteArray("RIFF\x40\x00\x00\x00WEBPVP8 \x34\x00\x00\x00", 20) + QByteArray(40, '\x5a');
    const QByteArray heic = QByteArray("\x00\x00\x00\x18"
                                       "ftypheic\x00\x00\x00\x00mif1heic",
                                       24) +
                            QByteArray(64, '\x11');
    const QString damagedWebp = in(QStringLiteral("damaged.webp"));
    const QString damagedHeic = in(QStringLiteral("damaged.heic"));
    const QString textAsJpeg = in(QStringLiteral("letter.jpg"));
    const QString scriptAsPng = in(QStringLiteral("drawing.png"));
    Write(damagedWebp, webp);
    Write(damagedHeic, heic);
    // Plain text under a picture extension must be judged by its content and reported as
    // unsupported, not damaged.
    Write(textAsJpeg, "Dear reader,\nthis is a letter, not a photograph.\n");
    Write(scriptAsPng, "push graphic-context\nviewbox 0 0 640 480\npop graphic-context\n");
    const Case cases[] = {
        {"TIFF cut in its pixels", truncatedTiff(QStringLiteral("cut.tif"), 0.5), DamagedLead},
        {"TIFF with scrambled strips", scrambledTiff(QStringLiteral("scrambled.tif")), DamagedLead},
        {"TIFF cut in its header", truncatedTiff(QStringLiteral("head.tif"), 0.02), DamagedLead},
        {"damaged WebP", damagedWebp, DamagedLead},
        {"damaged HEIC", damagedHeic, DamagedLead},
        {"text named as a JPEG", textAsJpeg, UnsupportedLead},
        {"drawing script named as a PNG", scriptAsPng, UnsupportedLead},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh host and manager for each case, so one case's message cannot count toward the
        // next.
        TScriptedHost scripted;
        TKoImageManager manager(scripted);
        const TConvertReturnInfo result =
            manager.ConvertImages(SeparateJob({c.Path}, out(), ifJpg, TJpgFormatInfo{}));
        EXPECT_EQ(result.Converted, 0);
        // ASSERT ends this case unless there is exactly one message, since the checks below index
        // the first.
        ASSERT_EQ(scripted.messages().size(), 1u);
        const QString text = scripted.messages()[0].Text;
        // The message is split on CRLF: the first line must be exactly the quoted source path, and
        // the rest must open with the case's lead.
        EXPECT_EQ(text.section(QStringLiteral("\r\n"), 0, 0),
                  QStringLiteral("Can't convert \"%1\"").arg(c.Path));
        EXPECT_TRUE(text.section(QStringLiteral("\r\n"), 1).startsWith(QLatin1String(c.Lead)))
            << text.toStdString();
        ExpectPlainWords(text, c.Path);
    }
    // No failed case may leave any file in the destination, hidden temporaries included.
    EXPECT_TRUE(QDir(out()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A picture that fails while its rows are written leaves the document able to take the
// pages after it.
TEST_F(FailureMessages, DamagedPageLeavesTheRestOfTheDocument) {
    const QString first = SavePicture(Gradient(300, 200), in(QStringLiteral("a.png")));
    const QString last = SavePicture(Gradient(200, 300), in(QStringLiteral("c.png")));
    // The damaged picture sits between two good ones, so pages both before and after the failure
    // are tested.
    const QString cut = scrambledTiff(QStringLiteral("b.tif"));
    for (const TImageFormat format : {ifTiff, ifGif, ifPdf}) {
        SCOPED_TRACE(GetFormatExt(format).toStdString());
        TScriptedHost scripted;
        TKoImageManager manager(scripted);
        const TConvertReturnInfo result = manager.ConvertImages(DocumentJob(
            {first, cut, last}, out(), format, std::monostate{}, QStringLiteral("doc")));
        // The document counts the pictures it holds.
        EXPECT_EQ(result.Converted, 2);
        // Total counts every source, while Converted counts only those that reached the document:
        // 2 of 3 here.
        EXPECT_EQ(result.Total, 3);
        ASSERT_EQ(scripted.messages().size(), 1u);
        EXPECT_TRUE(
            scripted.messages()[0].Text.startsWith(QStringLiteral("Can't convert \"") + cut))
            << scripted.messages()[0].Text.toStdString();
        const QString document = out(QStringLiteral("doc.") + GetFormatExt(format));
        ASSERT_TRUE(QFileInfo::exists(document));
        // Two pages: the damaged picture added none, and its failure did not cut the document
        // short.
        EXPECT_EQ(PageCount(document), 2);
        QFile::remove(document);
    }
}

// A small file system that fills after a picture or two.
class FullDestination : public TEngineRun {
protected:
    QString folder;
    QStringList sources;

    void SetUp() override {
        TEngineRun::SetUp();
        folder = home.path() + QStringLiteral("/small");
        QDir().mkpath(folder);
        // size=2m caps the tmpfs at 2 MB. mount returns nonzero without the needed privilege, and
        // GTEST_SKIP in SetUp then skips the test body instead of failing it.
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=2m") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here";
        // Ten sources, 700+i by 700 pixels, saved outside the small folder so only the outputs
        // compete for its space.
        for (int i = 0; i < 10; ++i)
            sources << SavePicture(Gradient(700 + i, 700), in(QStringLiteral("p%1.png").arg(i)));
    }
    // MNT_DETACH unmounts lazily, so the mount goes even if a file in it is still open.
    void TearDown() override { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }
};

TEST_F(FullDestination, StopsTheRunOnceForFilesAndDocuments) {
    struct Case {
        const char* Name;
        TConvertInfo Job;
    };
    const Case cases[] = {
        {"separate BMP files", SeparateJob(sources, folder, ifBmp, std::monostate{})},
        {"separate TIFF files", SeparateJob(sources, folder, ifTiff, std::monostate{})},
        {"TIFF document",
         DocumentJob(sources, folder, ifTiff, std::monostate{}, QStringLiteral("all"))},
        {"animated GIF",
         DocumentJob(sources, folder, ifGif, std::monostate{}, QStringLiteral("all"))},
    };
    // The one message every case must produce. It is built by the engine's own text function, so
    // the wording is checked against the program's rather than copied.
    const QString stop =
        EngineText::DestinationFailed(folder, QStringLiteral("The destination is full"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Empties the small folder before each case; files left from the previous case would fill
        // it sooner.
        for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(folder + QLatin1Char('/') + name);
        TScriptedHost scripted;
        TKoImageManager manager(scripted);
        // Two workers make writes overlap, so a full disk met by both must still yield one
        // message.
        manager.SetWorkers(2);
        int finished = 0;
        manager.SetOutcomeSink([&finished](const TSourceOutcome&) { ++finished; });
        const TConvertReturnInfo result = manager.ConvertImages(c.Job);
        EXPECT_EQ(scripted.messageTexts(), QStringList{stop});
        // Progress short of the source count shows the run stopped instead of working through
        // every picture.
        EXPECT_LT(scripted.progressValue(), sources.size()) << "the run went on";
        const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // A document that could not be finished counts nothing as converted; separate files count
        // as many as remain in the folder.
        EXPECT_EQ(result.Converted, c.Job.InOneDoc ? 0 : left.size());
        EXPECT_LE(finished, sources.size());
        for (const QString& name : left) {
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
            // Each remaining file must decode in full: avg reads every pixel, and fail_on error
            // turns a truncated file into an exception.
            EXPECT_NO_THROW(vips::VImage::new_from_file(
                                QFile::encodeName(folder + QLatin1Char('/') + name).constData(),
                                vips::VImage::option()->set("fail_on", VIPS_FAIL_ON_ERROR))
                                .avg());
        }
    }
}

// The destination folder removed while the run is under way.
TEST_F(FailureMessages, DestinationRemovedMidRunStopsWithOneMessage) {
    QStringList sources;
    for (int i = 0; i < 8; ++i)
        sources << SavePicture(Gradient(60 + i, 40), in(QStringLiteral("p%1.png").arg(i)));
    struct Case {
        const char* Name;
        bool InOneDoc;
        TImageFormat Format;
    };
    const Case cases[] = {
        {"separate files", false, ifJpg},
        {"PDF document", true, ifPdf},
        {"TIFF document", true, ifTiff},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString folder = out(QStringLiteral("going"));
        QDir().mkpath(folder);
        TScriptedHost scripted;
        // On the host's second step the destination folder and everything in it are removed.
        scripted.OnStep = [folder](int steps) {
            if (steps == 2)
                QDir(folder).removeRecursively();
        };
        TKoImageManager manager(scripted);
        // One worker keeps the steps in order, so the removal lands after at most two pictures.
        manager.SetWorkers(1);
        const TConvertInfo job =
            c.InOneDoc
                ? DocumentJob(sources, folder, c.Format, std::monostate{}, QStringLiteral("doc"))
                : SeparateJob(sources, folder, c.Format, TJpgFormatInfo{});
        const TConvertReturnInfo result = manager.ConvertImages(job);
        EXPECT_EQ(scripted.messageTexts(),
                  QStringList{EngineText::DestinationFailed(
                      folder, QStringLiteral("The destination folder no longer exists"))});
        EXPECT_LE(result.Converted, 2);
        EXPECT_LT(scripted.progressValue(), sources.size()) << "the run went on";
        // The engine must not recreate the folder once it has gone.
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}
} // namespace
