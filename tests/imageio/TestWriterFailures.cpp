/*
 * Checks that the image writers and the atomic file give a reason when they fail. Picture builds a
 * minimal 8 by 8 picture that each format accepts. The first test hands every writer an atomic
 * file that was never opened: it expects the system's EBADF text from JPEG, BMP and PDF, and fixed
 * messages from TIFF and GIF. The second runs small scenarios, each in its own temporary home, and
 * also checks that no file, hidden ones included, is left behind.
 */
#include "imageio/AtomicFile.h"
#include "imageio/GifWriter.h"
#include "imageio/ImageWriter.h"
#include "imageio/TiffWriter.h"
#include "support/TempHome.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>

namespace {
QString SystemText(int code) {
    // The system's own text for the error code, in the running locale, is what the expected
    // reasons are compared against.
    return QString::fromLocal8Bit(std::strerror(code));
}

// A palette picture for GIF, a colour one for the rest.
TImageContext Picture(TImageFormat format) {
    TImageContext image;
    if (format == ifGif) {
        // A single band of palette indices for GIF, with Palette giving its two colours; the other
        // formats get three bands.
        image.Image = vips::VImage::black(8, 8);
        image.Palette = {{0, 0, 0}, {255, 255, 255}};
    } else {
        image.Image = vips::VImage::black(8, 8, vips::VImage::option()->set("bands", 3));
    }
    return image;
}

// Every writer reaches the file its own way (bytes through the file, its handle, a library's
// output callback); each brings the reason back when the file cannot take the picture.
TEST(WriterFailures, WritingIntoAFileNeverOpenedGivesTheReason) {
    const struct {
        TImageFormat Format;
        QString Reason;
    } cases[] = {
        {ifJpg, SystemText(EBADF)},
        {ifBmp, SystemText(EBADF)},
        {ifPdf, SystemText(EBADF)},
        {ifTiff, QStringLiteral("The TIFF file could not be started")},
        {ifGif, QStringLiteral("The GIF file could not be started")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetFormatExt(c.Format).toStdString());
        const TTempHome home;
        TAtomicFile file(home.path() + QStringLiteral("/a.") + GetFormatExt(c.Format));
        TConvertInfo job;
        job.Format = c.Format;
        // The file's open() is never called, so every writer meets a file it cannot write to.
        const TResult<> written = WriteImageFile(Picture(c.Format), job, file, {});
        ASSERT_FALSE(written.ok());
        EXPECT_EQ(written.error(), c.Reason);
    }
}

// The atomic file and the document writers say why a file was not made; no part is left.
TEST(WriterFailures, UnfinishedFilesGiveTheReason) {
    const struct {
        const char* Name;
        std::function<TResult<>(const QString& folder)> Run;
        QString Reason;
    } cases[] = {
        {"committed unopened",
         [](const QString& folder) { return TAtomicFile(folder + QStringLiteral("/a")).commit(); },
         QStringLiteral("The file was not written")},
        {"opened in a missing folder",
         [](const QString& folder) {
             // The missing folder is never created, so open fails and returns the text for ENOENT.
             return TAtomicFile(folder + QStringLiteral("/missing/a")).open();
         },
         SystemText(ENOENT)},
        {"put over a folder",
         [](const QString& folder) {
             // taken becomes a folder that is not empty (it holds inside), so commitAs cannot put
             // the file in its place and EISDIR's text is expected.
             QDir(folder).mkpath(QStringLiteral("taken/inside"));
             TAtomicFile file(folder + QStringLiteral("/a"));
             if (!file.open().ok())
                 return TResult<>(TFailure{QStringLiteral("not opened")});
             return file.commitAs(folder + QStringLiteral("/taken"));
         },
         SystemText(EISDIR)},
        {"GIF closed without a frame",
         [](const QString& folder) {
             TAtomicFile file(folder + QStringLiteral("/a.gif"));
             TGifWriter writer;
             // Opened, but closed without any frame added.
             writer.open(file, true);
             return writer.close();
         },
         QStringLiteral("The GIF file has no frame")},
        {"TIFF closed unstarted", [](const QString&) { return TTiffWriter().close(); },
         QStringLiteral("The TIFF file could not be written")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempHome home;
        const TResult<> result = c.Run(home.path());
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error(), c.Reason);
        // QDir::Hidden also counts dot-named temporary parts, which a plain Files filter would
        // miss.
        EXPECT_TRUE(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
    }
}
} // namespace
