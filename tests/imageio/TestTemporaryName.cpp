/*
 * Checks how temporary files are named after the process that writes them, and how a sweep of a
 * folder removes only the leftovers of writers that are gone. TRunning keeps a real child process
 * alive so that RunningWriter can report its writer. Changed copies ThisWriter and alters chosen
 * fields, which forges writers that look ended, from another boot, from another machine or from
 * another process-id namespace. The sweep test puts each case's file beside a plain a.jpg in a
 * fresh temporary home, runs SweepTemporaryFiles, and checks the count removed and which files
 * remain. The other two tests check that things that are not plain files stay, and that a
 * generated name fits NAME_MAX, stays valid UTF-16 and decodes back to this process's writer.
 */
#include "imageio/TemporaryName.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <climits>
#include <functional>

// The temporary files of killed runs: a run removes those of its own program whose writer is
// gone, and nothing else.
namespace {
// A process that runs until the test ends it.
class TRunning {
public:
    // waitForStarted must return before writer() is used, because processId() names the child only
    // once it has started.
    TRunning() {
        FProcess.start(QStringLiteral("sleep"), {QStringLiteral("60")});
        FProcess.waitForStarted();
    }
    ~TRunning() { end(); }
    TRunning(const TRunning&) = delete;
    TRunning& operator=(const TRunning&) = delete;

    // Gives a default-constructed writer when RunningWriter finds no such process, as it does
    // after end().
    TTempWriter writer() const {
        return RunningWriter(FProcess.processId()).value_or(TTempWriter{});
    }
    // Waiting after the kill lets the child be reaped, so the test's later RunningWriter check
    // finds it no longer running.
    void end() {
        FProcess.kill();
        FProcess.waitForFinished();
    }

private:
    QProcess FProcess;
};

// Starts from this process's own writer, so only the fields that change alters differ and the rest
// still match the running system.
TTempWriter Changed(const std::function<void(TTempWriter&)>& change) {
    TTempWriter writer = ThisWriter();
    change(writer);
    return writer;
}

// Another key than `key`, of the same form.
QString Other(const QString& key) {
    return key == QStringLiteral("ffffffff") ? QStringLiteral("eeeeeeee")
                                             : QStringLiteral("ffffffff");
}

// The file's name in the folder: the temporary name of a.jpg by a writer, or a name as given.
struct TSweepCase {
    const char* Name;
    // Builds the path of the case's file inside the given folder.
    std::function<QString(const QString& folder)> Make;
    // True when the sweep must leave the file, so SweepTemporaryFiles is expected to return 0 for
    // that case.
    bool Kept;
};

QString TemporaryOf(const QString& folder, const TTempWriter& writer) {
    return TemporaryName(folder + QStringLiteral("/a.jpg"), writer);
}

QString Plain(const QString& folder, const char* name) {
    return folder + QLatin1Char('/') + QString::fromLatin1(name);
}

// Returns the path even when open fails, so a file that was never made shows up later as a failed
// existence check.
QString Written(const QString& path) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write("part");
    return path;
}

TEST(TemporaryName, SweepRemovesOnlyLeftoversOfGoneWriters) {
    // A Started of zero means no start time could be read, and without one no writer could be
    // judged gone.
    ASSERT_NE(ThisWriter().Started, 0U) << "no /proc to judge by";
    TRunning running;
    TRunning ended;
    // The writer is read before the kill, because afterwards writer() would only give the default
    // value.
    const TTempWriter endedWriter = ended.writer();
    ended.end();
    ASSERT_FALSE(RunningWriter(endedWriter.Pid));
    // Same pid as this process but an earlier start time, which is how a pid reused by a later
    // process looks, so the writer counts as gone.
    const TTempWriter gone = Changed([](TTempWriter& w) { w.Started -= 1; });

    const TSweepCase cases[] = {
        {"this process's file", [](const QString& f) { return TemporaryOf(f, ThisWriter()); },
         true},
        {"a running process's file",
         [&](const QString& f) { return TemporaryOf(f, running.writer()); }, true},
        {"a process that ended", [&](const QString& f) { return TemporaryOf(f, endedWriter); },
         false},
        {"a process id taken by a later process",
         [&](const QString& f) { return TemporaryOf(f, gone); }, false},
        {"an earlier boot of this machine",
         [](const QString& f) {
             // A different boot of this same machine means the writer cannot still be running, so
             // its file is expected to be removed.
             return TemporaryOf(f, Changed([](TTempWriter& w) { w.Boot = Other(w.Boot); }));
         },
         false},
        {"another machine",
         [](const QString& f) {
             // Changing the machine as well makes this another host's file, whose writer cannot be
             // checked from here, so it stays.
             return TemporaryOf(f, Changed([](TTempWriter& w) {
                                    w.Machine = Other(w.Machine);
                                    w.Boot = Other(w.Boot);
                                }));
         },
         true},
        {"another process-id namespace",
         [](const QString& f) {
             // In another pid namespace the pid cannot be looked up, so the file stays whether or
             // not 999999 runs here.
             return TemporaryOf(f, Changed([](TTempWriter& w) {
                                    w.PidSpace += 1;
                                    w.Pid = 999999;
                                }));
         },
         true},
        {"the older name, which names no writer",
         [](const QString& f) { return Plain(f, ".a.jpg.0123abcd.part"); }, true},
        {"a look-alike without the leading dot",
         [&](const QString& f) {
             // The gone writer's name with its leading dot cut off; without the dot it does not
             // count as a leftover.
             return f + QLatin1Char('/') + QFileInfo(TemporaryOf(f, gone)).fileName().mid(1);
         },
         true},
        {"a look-alike with another ending",
         [&](const QString& f) { return TemporaryOf(f, gone) + QStringLiteral(".bak"); }, true},
        {"a look-alike with a short field",
         [](const QString& f) {
             return Plain(f, ".a.jpg.orvelle-0123abc-01234567-1-2-3-01234567.part");
         },
         true},
        {"another program's part file", [](const QString& f) { return Plain(f, ".a.jpg.part"); },
         true},
    };
    // Each case gets its own temporary home, so no case's file can change another case's count.
    for (const TSweepCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempHome home;
        const QString file = Written(c.Make(home.path()));
        const QString mine = Written(home.path() + QStringLiteral("/a.jpg"));
        // The count is 1 when the single leftover is removed and 0 when it is kept, and a.jpg must
        // survive every case.
        EXPECT_EQ(SweepTemporaryFiles(home.path()), c.Kept ? 0 : 1);
        EXPECT_EQ(QFileInfo::exists(file), c.Kept);
        EXPECT_TRUE(QFileInfo::exists(mine));
    }
}

// A leftover's name on something that is not a plain file stays.
TEST(TemporaryName, SweepLeavesWhatIsNoFile) {
    const TTempHome home;
    const TTempWriter gone = Changed([](TTempWriter& w) { w.Started -= 1; });
    // Both names belong to the same gone writer: one is made a folder here and the other a
    // symbolic link below.
    const QString folder = TemporaryOf(home.path(), gone);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString target = Written(home.path() + QStringLiteral("/target"));
    const QString link = TemporaryOf(home.path(), gone);
    ASSERT_TRUE(QFile::link(target, link));
    // Neither the folder nor the link is a plain file, so nothing is removed and the link's target
    // is not touched.
    EXPECT_EQ(SweepTemporaryFiles(home.path()), 0);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(target));
}

// The name records its writer and fits a folder entry, however long the target's name.
TEST(TemporaryName, NameCarriesItsWriter) {
    // The second name is 250 two-byte UTF-8 characters plus .jpg, 504 bytes in all. The third ends
    // in a character that takes two UTF-16 units. Both need cutting, and the last shows whether a
    // cut splits that pair.
    const QString names[] = {QStringLiteral("a.jpg"),
                             QString(250, QChar(0xe9)) + QStringLiteral(".jpg"),
                             QString(200, QLatin1Char('x')) + QString::fromUtf8("\U0001F600")};
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString path = TemporaryName(QStringLiteral("/out/") + name);
        const QString file = QFileInfo(path).fileName();
        EXPECT_TRUE(file.startsWith(QLatin1Char('.')));
        // Measured in encoded bytes, because NAME_MAX limits the bytes of a file name, not its
        // characters.
        EXPECT_LE(QFile::encodeName(file).size(), NAME_MAX);
        EXPECT_TRUE(file.isValidUtf16());
        // The writer read back from the file name alone must equal this process's writer.
        EXPECT_EQ(TemporaryWriter(file), ThisWriter());
    }
}
} // namespace
