/*
 * Checks the file of last-opened image paths kept in the data folder. Saving writes each path as
 * one UTF-8 line and leaves out any path holding a line break; loading returns the paths in order,
 * skipping empty lines and stripping carriage returns, and gives an empty list when the file is
 * missing or larger than 16 MiB.
 */
#include "settings/LastImageList.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
class LastImageList : public testing::Test {
protected:
    QString Folder() const { return FHome.path() + QStringLiteral("/data/"); }
    QByteArray Written() const {
        QFile file(LastImageListPath(Folder()));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    TTempHome FHome;
};

TEST_F(LastImageList, PathsComeBackInTheirOrderAndBrokenLinesStayOut) {
    const QStringList paths{QStringLiteral("/photos/b ü.jpg"), QStringLiteral("/photos/a.jpg"),
                            QStringLiteral("/photos/two\nlines.jpg"),
                            QStringLiteral("/photos/c.jpg")};
    ASSERT_TRUE(SaveLastImageList(Folder(), paths).ok());
    // The two-line path is left out entirely, so it can never come back as two entries.
    EXPECT_EQ(Written(), QByteArray("/photos/b \xc3\xbc.jpg\n/photos/a.jpg\n/photos/c.jpg\n"));
    EXPECT_EQ(LoadLastImageList(Folder()), QStringList({paths[0], paths[1], paths[3]}));
}

TEST_F(LastImageList, AMissingOrOversizedFileGivesNoList) {
    EXPECT_EQ(LoadLastImageList(Folder()), QStringList());
    // 16 MiB plus one byte, just past the size the loader accepts.
    FHome.writeFile(QStringLiteral("data/last images.txt"), QByteArray(16 * 1024 * 1024 + 1, 'x'));
    EXPECT_EQ(LoadLastImageList(Folder()), QStringList());
    FHome.writeFile(QStringLiteral("data/last images.txt"), "/a.jpg\r\n\n/b.jpg");
    EXPECT_EQ(LoadLastImageList(Folder()),
              QStringList({QStringLiteral("/a.jpg"), QStringLiteral("/b.jpg")}));
}

TEST_F(LastImageList, ForgettingRemovesTheFile) {
    ASSERT_TRUE(SaveLastImageList(Folder(), {QStringLiteral("/a.jpg")}).ok());
    ForgetLastImageList(Folder());
    EXPECT_FALSE(QFileInfo::exists(LastImageListPath(Folder())));
}
} // namespace
