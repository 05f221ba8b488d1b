#include "imageio/UnitAtomicFile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
QByteArray Content(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(none)");
}

// A file put in place without replacing: a taken name leaves both files as they were and
// the new one ready for another name.
TEST(AtomicNoReplace, TakenNamesAreNeverReplaced) {
    const struct {
        const char* Name;
        bool Taken;
    } cases[] = {{"a free name", false}, {"a taken name", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TTempHome home;
        const QString target = home.path() + QStringLiteral("/a.jpg");
        if (c.Taken)
            home.writeFile(QStringLiteral("a.jpg"), "theirs");
        TAtomicFile file(target);
        QString error;
        ASSERT_TRUE(file.open(error));
        ASSERT_TRUE(file.write(QByteArray("ours"), error));
        bool taken = false;
        EXPECT_EQ(file.commitNewAs(target, taken, error), !c.Taken);
        EXPECT_EQ(taken, c.Taken);
        EXPECT_EQ(Content(target), c.Taken ? "theirs" : "ours");
        if (c.Taken) {
            const QString next = home.path() + QStringLiteral("/a_001.jpg");
            EXPECT_TRUE(file.commitNewAs(next, taken, error)) << error.toStdString();
            EXPECT_EQ(Content(next), "ours");
        }
        // No temporary file is left behind.
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), c.Taken ? 2 : 1);
    }
}
} // namespace
