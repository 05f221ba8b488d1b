/*
 * Runs orvelle-cli as a separate process on inputs it cannot handle and checks what reaches
 * standard error. The fixture builds each input in the temporary home's in folder, either from raw
 * bytes or by cutting a saved LZW TIFF in half. Each run uses that home as its working folder. The
 * second test mounts a 2 MiB tmpfs as the destination and fills it through three output modes. It
 * expects exit code 1, a single error line and no hidden files left behind.
 */
#include "CliProcess.h"
#include "support/PictureFiles.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/mount.h>

// What orvelle-cli says of pictures it cannot read and of a destination that takes no more.
namespace {
class CliFailures : public testing::Test {
protected:
    TTempHome home;

    // Every input is written under in/, which must exist before file() or cutTiff() open a path
    // there.
    void SetUp() override { QDir().mkpath(home.path() + QStringLiteral("/in")); }

    QString file(const QString& name, const QByteArray& bytes) {
        const QString path = home.path() + QStringLiteral("/in/") + name;
        QFile out(path);
        // EXPECT rather than ASSERT, because the helper returns a value; a failed open still
        // returns the path, so the case goes on and fails at the run.
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }
    QString cutTiff(const QString& name) {
        const QString path =
            SavePicture(Gradient(300, 200), home.path() + QStringLiteral("/in/") + name,
                        vips::VImage::option()->set("compression", "lzw"));
        QFile tiff(path);
        EXPECT_TRUE(tiff.open(QIODevice::ReadOnly));
        const QByteArray bytes = tiff.readAll();
        tiff.close();
        // Rewrites the same name with the first half of the saved bytes, so the file starts as a
        // TIFF but its compressed pixels stop partway.
        return file(name, bytes.left(bytes.size() / 2));
    }
};

TEST_F(CliFailures, EachUnreadablePictureIsOneLineInTheUsersTerms) {
    struct Case {
        const char* Name;
        QString Path;
        const char* Reason;
    };
    const Case cases[] = {
        {"TIFF cut in its pixels", cutTiff(QStringLiteral("cut.tif")),
         "The picture is damaged and cannot be read"},
        {"damaged WebP",
         file(QStringLiteral("damaged.webp"),
              QByteArray("RIFF\x40\x00\x00\x00WEBPVP8 \x34\x00\x00\x00", 20) + QByteArray(40, 'Z')),
         "The picture is damaged and cannot be read"},
        {"text named as a JPEG", file(QStringLiteral("letter.jpg"), "Dear reader,\n"),
         "Unknown or unsupported image format"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TCliRun run = RunCli({QStringLiteral("-q"), QStringLiteral("-d"),
                                    home.path() + QStringLiteral("/out"), c.Path},
                                   home.path());
        EXPECT_EQ(run.Code, 1);
        // ASSERT because the checks below read Errors[0]; a wrong count stops here and prints
        // every line received.
        ASSERT_EQ(run.Errors.size(), 1) << run.Errors.join(QLatin1Char('\n')).toStdString();
        const QString& line = run.Errors[0];
        EXPECT_TRUE(line.startsWith(QStringLiteral("orvelle-cli: Can't convert \"%1\": %2")
                                        .arg(c.Path, QLatin1String(c.Reason))))
            << line.toStdString();
        // The message must hold no text shaped like a library's error location or a C source path.
        EXPECT_FALSE(line.contains(QStringLiteral("@ error/"))) << line.toStdString();
        EXPECT_FALSE(line.contains(QStringLiteral(".c/"))) << line.toStdString();
        // The file name must appear exactly once: the program's own prefix quotes the path, and
        // the reason must not repeat it.
        EXPECT_EQ(line.count(QFileInfo(c.Path).fileName()), 1) << line.toStdString();
    }
}

// A small file system, unmounted again however the test ends.
struct TSmallDisk {
    QByteArray Folder;
    bool Mounted;
    // Mounted is true only if the folder could be made and mount succeeded; mounting usually needs
    // privilege, so the test skips rather than fails when it is false.
    explicit TSmallDisk(const QString& folder)
        : Folder(QFile::encodeName(folder)),
          Mounted(QDir().mkpath(folder) &&
                  ::mount("tmpfs", Folder.constData(), "tmpfs", 0, "size=2m") == 0) {}
    ~TSmallDisk() {
        // MNT_DETACH lets the unmount go through even while a file there is still open, so a case
        // that ends early still leaves no mount behind.
        if (Mounted)
            ::umount2(Folder.constData(), MNT_DETACH);
    }
    // Copying is deleted so that only one object unmounts the folder.
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;
};

// A destination on a small file system that fills up: one line, the run ends there.
TEST_F(CliFailures, FullDestinationIsOneLineForFilesAndDocuments) {
    const QString small = home.path() + QStringLiteral("/small");
    const TSmallDisk disk(small);
    if (!disk.Mounted)
        GTEST_SKIP() << "cannot mount a small tmpfs here";
    QStringList sources;
    // Noise, which no encoder makes small: each page or frame takes a good part of the disk.
    for (int i = 0; i < 20; ++i) {
        // Widths run from 700 to 719 at a height of 700; the noise is cast to 8-bit, then three
        // copies are joined into one three-band picture.
        const vips::VImage noise = vips::VImage::gaussnoise(700 + i, 700).cast(VIPS_FORMAT_UCHAR);
        sources << SavePicture(noise.bandjoin({noise, noise}),
                               home.path() + QStringLiteral("/in/p%1.png").arg(i));
    }
    struct Case {
        const char* Name;
        QStringList Arguments;
    };
    const Case cases[] = {
        {"separate files", {"-f", "bmp"}},
        {"TIFF document", {"-f", "tif", "--one-document", "all"}},
        {"animated GIF", {"-f", "gif", "--one-document", "all"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Each case starts from an empty disk, hidden files included, so the previous case's
        // output does not fill the disk for the next one.
        for (const QString& name : QDir(small).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(small + QLatin1Char('/') + name);
        const TCliRun run = RunCli(QStringList{QStringLiteral("-q"), QStringLiteral("-d"), small} +
                                       c.Arguments + sources,
                                   home.path());
        EXPECT_EQ(run.Code, 1);
        EXPECT_EQ(
            run.Errors,
            QStringList{QStringLiteral("orvelle-cli: Can't write to \"%1\": The destination is "
                                       "full: The conversion was stopped.")
                            .arg(small)});
        // A name starting with '.' would be a hidden file left behind after the program stopped.
        for (const QString& name : QDir(small).entryList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(name.startsWith(QLatin1Char('.'))) << name.toStdString();
    }
}
} // namespace
