/*
 * Runs conversions into a 128 KiB tmpfs, too small for the pictures. A failed write must leave an
 * existing target unchanged with no other file beside it, and a full or read-only destination must
 * stop a run with exactly one message. Mounting needs privileges; without them each test is
 * skipped.
 */
#include "engine/EngineTexts.h"
#include "engine/ImageManager.h"
#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {
// A small file system that fills up: a write that does not fit fails half way.
class FullDisk : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    QString folder;

    void SetUp() override {
        folder = home.path() + QStringLiteral("/small");
        QDir().mkpath(folder);
        if (::mount("tmpfs", QFile::encodeName(folder).constData(), "tmpfs", 0, "size=128k") != 0)
            GTEST_SKIP() << "cannot mount a small tmpfs here";
    }
    // A lazy detach lets the unmount proceed even while the file system is still in use.
    void TearDown() override { ::umount2(QFile::encodeName(folder).constData(), MNT_DETACH); }
};

TEST_F(FullDisk, FailedWriteKeepsTheExistingFileAndLeavesNoPart) {
    const QString source =
        SavePicture(Gradient(600, 600), home.path() + QStringLiteral("/big.png"));
    QFile old(folder + QStringLiteral("/big.tif"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old content");
    old.close();

    for (const TImageFormat format : {ifTiff, ifPng, ifBmp}) {
        SCOPED_TRACE(GetFormatExt(format).toStdString());
        TConvertInfo job = SeparateJob({source}, folder, format, std::monostate{});
        // Each format is pointed at the existing big.tif, so its output would replace that file.
        job.DesFiles = {old.fileName()};
        TKoImageManager engine(host);
        const TConvertReturnInfo result = engine.ConvertImages(job);
        EXPECT_EQ(result.Converted, 0);
        QFile kept(old.fileName());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old content"));
        // Hidden files are listed too, so a leftover temporary part would show up.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("big.tif")});
    }
    // The host is shared by the three runs, one message each.
    EXPECT_EQ(host.messages().size(), 3u);
}

// A destination that cannot take any file stops the run with one message, whichever way the
// encoder writes: through the file (BMP) or straight to its handle (TIFF, PNG).
TEST_F(FullDisk, FullOrReadOnlyDestinationStopsTheRunOnce) {
    QStringList sources;
    for (int i = 0; i < 6; ++i)
        sources << SavePicture(Gradient(600 + i, 600),
                               home.path() + QStringLiteral("/p%1.png").arg(i));
    // Only the text before the first carriage return is compared with the message.
    const QString lead = EngineText::DestinationFailed(folder, {}).section(QLatin1Char('\r'), 0, 0);
    for (const bool readOnly : {false, true}) {
        if (readOnly) {
            // The second pass remounts the same file system read-only, so every write fails at
            // once instead of when space runs out.
            ASSERT_EQ(::mount(nullptr, QFile::encodeName(folder).constData(), nullptr,
                              MS_REMOUNT | MS_RDONLY, nullptr),
                      0);
        }
        for (const TImageFormat format : {ifBmp, ifTiff, ifPng}) {
            SCOPED_TRACE((readOnly ? "read-only " : "full ") + GetFormatExt(format).toStdString());
            TScriptedHost scripted;
            TKoImageManager engine(scripted);
            // With two workers both can meet the failure, yet only one message may come.
            engine.SetWorkers(2);
            const TConvertReturnInfo result =
                engine.ConvertImages(SeparateJob(sources, folder, format, std::monostate{}));
            EXPECT_EQ(result.Converted, 0);
            ASSERT_EQ(scripted.messages().size(), 1u);
            EXPECT_TRUE(scripted.messages()[0].Text.startsWith(lead))
                << scripted.messages()[0].Text.toStdString();
            EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty());
        }
    }
}
} // namespace
