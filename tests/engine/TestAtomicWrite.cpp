#include "EngineTestSupport.h"
#include "engine/UnitTImageManager.h"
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
        job.DesFiles = {old.fileName()};
        TKoImageManager engine(host);
        const TConvertReturnInfo result = engine.ConvertImages(job);
        EXPECT_EQ(result.Converted, 0);
        QFile kept(old.fileName());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old content"));
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("big.tif")});
    }
    EXPECT_EQ(host.messages().size(), 3u);
}
} // namespace
