/*
 * Checks the log: Init makes the file and its folder, AppendLog adds an entry in memory and
 * returns its index, WriteLog appends that entry to the file, and ReadLog and ReadAllLogs read the
 * file back. SetOpen(false) stops reading and writing by index.
 */
#include "core/Log.h"

#include "support/TempHome.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(Log, InitCreatesAnEmptyFileOnce) {
    TTempHome home;
    const QString path = home.path() + QStringLiteral("/log/log.txt");
    TLog log;
    ASSERT_TRUE(log.Init(path));
    EXPECT_EQ(QFileInfo(path).size(), 0);
    EXPECT_EQ(log.FilePath(), path);

    TLog blocked;
    // The parent "plain" is a regular file, so Init fails and FilePath stays empty.
    EXPECT_FALSE(
        blocked.Init(home.writeFile(QStringLiteral("plain")) + QStringLiteral("/log.txt")));
    EXPECT_TRUE(blocked.FilePath().isEmpty());
}

TEST(Log, WritesTheEntryFormat) {
    TTempHome home;
    const QString path = home.path() + QStringLiteral("/log.txt");
    TLog log;
    ASSERT_TRUE(log.Init(path));

    auto entry = std::make_unique<TLogInfo>();
    entry->time = QDateTime(QDate(2011, 5, 3), QTime(14, 7, 9));
    entry->infoType = itError;
    entry->info = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    const int index = log.AppendLog(std::move(entry));
    ASSERT_TRUE(log.WriteLog(index, false));

    // Each entry opens with an empty line, and further Info lines are indented six spaces, the
    // width of "Info: ".
    EXPECT_EQ(ReadBytes(path), QByteArray("\r\nType: Error\r\nTime: 2011/05/03/14/07/09\r\n"
                                          "Info: A\r\n      B\r\n"));
    EXPECT_FALSE(log.WriteLog(index + 1, false));

    const int empty = log.AppendLog();
    ASSERT_TRUE(log.WriteLog(empty, false));
    EXPECT_EQ(log.ReadLog(0)->size(), 4);
    EXPECT_EQ(log.ReadLog(1)->first(), QStringLiteral("Type: Information"));
    EXPECT_EQ(log.ReadLog(1)->size(), 2); // no text lines, no Info line
    EXPECT_TRUE(log.ReadLog(2)->isEmpty());
    // ReadLog leaves out the empty line before an entry while ReadAllLogs keeps it, so the total
    // is 1 + 4 + 1 + 2 = 8.
    EXPECT_EQ(log.ReadAllLogs()->size(), 8);
}

TEST(Log, ClosedLogNeitherReadsNorWrites) {
    TTempHome home;
    TLog log;
    ASSERT_TRUE(log.Init(home.path() + QStringLiteral("/log.txt")));
    log.SetOpen(false);
    const int index = log.AppendLog();
    EXPECT_FALSE(log.WriteLog(index, false));
    EXPECT_TRUE(log.WriteLog(*log.Get(index), false)); // reports success whatever happens
    EXPECT_FALSE(log.ReadAllLogs().has_value());
    // An index past the entries gives null.
    EXPECT_EQ(log.Get(7), nullptr);
}
} // namespace
