/*
 * Runs the command-line program as child processes inside a temporary home folder and checks
 * batches through the files they write and their JSON-lines reports. Each source is a solid
 * picture whose width is unique, so the width of an output tells which source it came from. The
 * fixture writes sources under src/, prefixes every run with -q -f png and lists out/ as
 * name=width pairs. The tests cover shards, malformed arguments, list files, one report line per
 * source and four processes writing into one folder at once.
 */
#include "support/TempHome.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Two minutes, in milliseconds, for each process to finish.
constexpr int RunTimeout = 120000;

// orvelle-cli batches as shards, lists, reports and concurrent processes run them.
class CliBatch : public testing::Test {
protected:
    // The source folder exists before any test writes into it.
    CliBatch() { QDir().mkpath(src({})); }

    QString src(const QString& name) const { return home.path() + QStringLiteral("/src/") + name; }
    QString out(const QString& name = {}) const {
        return home.path() + QStringLiteral("/out/") + name;
    }

    // A picture `width` pixels wide, so that each output shows which source it came from.
    QString picture(const QString& path, int width) const {
        QDir().mkpath(QFileInfo(path).path());
        // Eight pixels high; the colour is the same for all, only the width tells sources apart.
        SolidPicture(width, 8, {200, 40, 40}).write_to_file(QFile::encodeName(path));
        return path;
    }

    QStringList pictures(int count) const {
        QStringList paths;
        for (int i = 0; i < count; ++i)
            paths << picture(src(QStringLiteral("p%1.png").arg(i)), 10 + i);
        return paths;
    }

    std::unique_ptr<QProcess> start(const QStringList& arguments) const {
        auto cli = std::make_unique<QProcess>();
        // Relative paths, as in a list file, resolve from the home folder.
        cli->setWorkingDirectory(home.path());
        cli->start(QStringLiteral(ORVELLE_CLI),
                   QStringList{QStringLiteral("-q"), QStringLiteral("-f"), QStringLiteral("png")} +
                       arguments);
        return cli;
    }

    int run(const QStringList& arguments) const {
        const auto cli = start(arguments);
        // A timeout or crash gives -1, which no test expects, so it fails the exit-code check.
        if (!cli->waitForFinished(RunTimeout) || cli->exitStatus() != QProcess::NormalExit)
            return -1;
        return cli->exitCode();
    }

    // Every file of the output folder as name=width, hidden ones too.
    QStringList outputs() const {
        QStringList entries;
        for (const QFileInfo& entry :
             QDir(out()).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name))
            entries << entry.fileName() + QLatin1Char('=') +
                           QString::number(
                               vips::VImage::new_from_file(QFile::encodeName(entry.filePath()))
                                   .width());
        return entries;
    }

    static std::vector<QJsonObject> reportLines(const QString& path) {
        QFile file(path);
        std::vector<QJsonObject> lines;
        // A missing report gives no lines, so the count checks fail instead of the test crashing.
        if (!file.open(QIODevice::ReadOnly))
            return lines;
        // Each non-empty line is one JSON object; the split leaves an empty piece after the last
        // newline, which is skipped.
        for (const QByteArray& line : file.readAll().split('\n'))
            if (!line.isEmpty())
                lines.push_back(QJsonDocument::fromJson(line).object());
        return lines;
    }

    TTempHome home;
};

// Shards together make the outputs of one run: the same names, counters included, from the
// same sources, whatever the number of shards.
TEST_F(CliBatch, ShardsMakeTheOutputsOfOneRun) {
    const QStringList sources = pictures(5);
    const QStringList naming{QStringLiteral("--rename"),
                             QStringLiteral("{Original_Name}_{Counter}"),
                             QStringLiteral("--counter-start"), QStringLiteral("10")};
    // One unsharded run gives the reference outputs.
    ASSERT_EQ(run(naming + QStringList{QStringLiteral("-d"), out()} + sources), 0);
    const QStringList whole = outputs();
    ASSERT_EQ(whole.size(), 5);
    QDir(out()).removeRecursively();
    // Seven shards exceed the five sources, so some shards get no sources and must still exit with
    // 0.
    for (const int shards : {1, 2, 3, 7}) {
        SCOPED_TRACE(shards);
        for (int k = 1; k <= shards; ++k)
            EXPECT_EQ(
                run(naming + QStringList{QStringLiteral("-d"), out(), QStringLiteral("--shard"),
                                         QStringLiteral("%1/%2").arg(k).arg(shards), src({})}),
                0);
        // Equal lists also mean equal counter values: the counters start at 10 whether or not the
        // run is split.
        EXPECT_EQ(outputs(), whole);
        QDir(out()).removeRecursively();
    }
}

TEST_F(CliBatch, ShardUsageErrors) {
    const QString source = picture(src(QStringLiteral("a.png")), 10);
    // Zero or too large an index, a zero count, letters, three parts or a single number: each must
    // end in usage error 2.
    for (const char* shard : {"0/4", "5/4", "1/0", "a/b", "1/2/3", "1"}) {
        SCOPED_TRACE(shard);
        EXPECT_EQ(run({QStringLiteral("-d"), out(), QStringLiteral("--shard"),
                       QString::fromLatin1(shard), source}),
                  2);
    }
    // Sharding a run that makes one document out of every source is also refused.
    EXPECT_EQ(run({QStringLiteral("-d"), out(), QStringLiteral("-f"), QStringLiteral("pdf"),
                   QStringLiteral("--one-document"), QStringLiteral("all"),
                   QStringLiteral("--shard"), QStringLiteral("1/2"), source}),
              2);
}

// A list in a file takes names that a command line cannot: a newline inside a name with -0.
TEST_F(CliBatch, FilesFrom) {
    const QString plain = picture(src(QStringLiteral("plain.png")), 11);
    const QString odd = picture(src(QStringLiteral("two\nlines.png")), 12);
    const QString folder = picture(src(QStringLiteral("sub/inner.png")), 13);
    const struct {
        const char* Name;
        QByteArray List;
        QStringList Extra;
        QStringList Outputs;
    } cases[] = {
        {"one a line, a folder, an empty line, relative to the working folder",
         "src/plain.png\n\n" + QFile::encodeName(QFileInfo(folder).path()) + "\n",
         {},
         {"inner.png=13", "plain.png=11"}},
        // The newline is part of the name read; an output name takes none.
        {"NUL-separated",
         QFile::encodeName(odd) + '\0' + QFile::encodeName(plain) + '\0',
         {QStringLiteral("-0")},
         {"plain.png=11", "two_lines.png=12"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The list is written fresh for each case, and out/ is cleared after it.
        const QString list = home.writeFile(QStringLiteral("list"), c.List);
        EXPECT_EQ(run(c.Extra + QStringList{QStringLiteral("-d"), out(),
                                            QStringLiteral("--files-from"), list}),
                  0);
        EXPECT_EQ(outputs(), c.Outputs);
        QDir(out()).removeRecursively();
    }
}

// One line per source, whatever became of it, so that the failures make the next list.
TEST_F(CliBatch, ReportNamesEverySource) {
    const QString good = picture(src(QStringLiteral("good.png")), 11);
    const QString kept = picture(src(QStringLiteral("kept.png")), 12);
    // One source is not a picture, gone.png is never written, and kept.png already exists in out/
    // with width 99, so with skip it must stay as it is.
    const QString broken = home.writeFile(QStringLiteral("src/broken.png"), "not a picture");
    const QString gone = src(QStringLiteral("gone.png"));
    picture(out(QStringLiteral("kept.png")), 99);
    const QString report = home.path() + QStringLiteral("/report.jsonl");
    EXPECT_EQ(
        run({QStringLiteral("-d"), out(), QStringLiteral("--on-exists"), QStringLiteral("skip"),
             QStringLiteral("--report"), report, good, kept, broken, gone}),
        1);
    QStringList seen;
    for (const QJsonObject& line : reportLines(report)) {
        const QString source = line[QStringLiteral("source")].toString();
        const QJsonArray outputs = line[QStringLiteral("outputs")].toArray();
        seen << QFileInfo(source).fileName() + QLatin1Char(':') +
                    line[QStringLiteral("status")].toString() + QLatin1Char(':') +
                    QString::number(outputs.size());
        EXPECT_TRUE(line[QStringLiteral("seconds")].isDouble());
        // A reason appears exactly when a line does not have a single output.
        EXPECT_EQ(line[QStringLiteral("reason")].toString().isEmpty(), outputs.size() == 1)
            << source.toStdString();
        for (const QJsonValue& output : outputs)
            EXPECT_TRUE(QFileInfo::exists(output.toString()));
    }
    seen.sort();
    // Sorted so the report's order does not matter.
    EXPECT_EQ(seen, (QStringList{"broken.png:failed:0", "gone.png:missing:0",
                                 "good.png:converted:1", "kept.png:skipped:0"}));
}

// Four processes write clashing names into one folder at once: with "rename" every source
// ends up exactly once under a name of its own; with "skip" each name is written once, and a
// process that left out what another wrote succeeds all the same.
TEST_F(CliBatch, ConcurrentProcessesNeverReplaceEachOther) {
    constexpr int Processes = 4;
    constexpr int PerProcess = 6;
    for (int p = 0; p < Processes; ++p)
        for (int i = 0; i < PerProcess; ++i)
            picture(src(QStringLiteral("%1/p%2.png").arg(p).arg(i)), 10 + p * PerProcess + i);
    const struct {
        const char* Rule;
        int Files;
    } cases[] = {{"rename", Processes * PerProcess}, {"skip", PerProcess}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Rule);
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int p = 0; p < Processes; ++p)
            processes.push_back(
                start({QStringLiteral("-j"), QStringLiteral("1"), QStringLiteral("-d"), out(),
                       QStringLiteral("--on-exists"), QString::fromLatin1(c.Rule),
                       QStringLiteral("--report"), home.path() + QStringLiteral("/r%1").arg(p),
                       src(QString::number(p))}));
        for (const auto& process : processes) {
            EXPECT_TRUE(process->waitForFinished(RunTimeout));
            // Every process must succeed, including one whose files another process wrote first.
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
        QSet<QString> written;
        int lines = 0;
        for (int p = 0; p < Processes; ++p) {
            for (const QJsonObject& line :
                 reportLines(home.path() + QStringLiteral("/r%1").arg(p))) {
                ++lines;
                const QString source = line[QStringLiteral("source")].toString();
                for (const QJsonValue& output : line[QStringLiteral("outputs")].toArray()) {
                    // An output path listed twice would mean two processes claimed the same file.
                    EXPECT_FALSE(written.contains(output.toString())) << "written twice";
                    written.insert(output.toString());
                    const int width =
                        vips::VImage::new_from_file(QFile::encodeName(output.toString())).width();
                    // The output's width must match its own source, so no process's file was
                    // replaced by another's.
                    EXPECT_EQ(width,
                              vips::VImage::new_from_file(QFile::encodeName(source)).width());
                }
            }
        }
        // Every source gets a report line, whichever process wrote its name.
        EXPECT_EQ(lines, Processes * PerProcess);
        EXPECT_EQ(written.size(), c.Files);
        // Nothing lost, no temporary file left behind.
        EXPECT_EQ(QDir(out()).entryList(QDir::Files | QDir::Hidden).size(), c.Files);
        // Cleared so the next rule starts on an empty folder.
        QDir(out()).removeRecursively();
    }
}
} // namespace
