/*
 * Checks that TAtomicFile's commitNewAs puts the written data under a name only when that name is
 * free, once for a free target and once for a taken one. A Taken result must leave the existing
 * file's bytes untouched. The same open file must then be committable under another name. Each
 * case runs in its own TTempHome, so the final count of files shows whether anything else was left
 * there.
 */
#include "imageio/AtomicFile.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
QByteArray Content(const QString& path) {
    QFile file(path);
    // Gives the marker "(none)" when the file cannot be opened, so a missing file fails the
    // content check visibly instead of comparing as empty bytes.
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
        ASSERT_TRUE(file.open().ok());
        ASSERT_TRUE(file.write(QByteArray("ours")).ok());
        const TResult<TNewName> placed = file.commitNewAs(target);
        ASSERT_TRUE(placed.ok()) << placed.error().toStdString();
        EXPECT_EQ(placed.value(), c.Taken ? TNewName::Taken : TNewName::Placed);
        EXPECT_EQ(Content(target), c.Taken ? "theirs" : "ours");
        if (c.Taken) {
            // The retry reuses the same open TAtomicFile, so a Taken result must keep its written
            // data ready for a second commit.
            const QString next = home.path() + QStringLiteral("/a_001.jpg");
            const TResult<TNewName> again = file.commitNewAs(next);
            ASSERT_TRUE(again.ok()) << again.error().toStdString();
            EXPECT_EQ(again.value(), TNewName::Placed);
            EXPECT_EQ(Content(next), "ours");
        }
        // No temporary file is left behind.
        EXPECT_EQ(QDir(home.path()).entryList(QDir::Files | QDir::Hidden).size(), c.Taken ? 2 : 1);
    }
}
} // namespace
