/*
 * Tests ResolveNameConflict, which takes a host, a flag, a same-name answer, the output stem and
 * the paths already planned. It returns the target path, the string "skip", or an empty string for
 * cancel, and on Rename it writes the new stem back into the name argument. Each test works in a
 * temporary home with an out/ folder and uses a scripted host that records the message boxes it is
 * shown and replays queued answers.
 */
#include "engine/NameConflict.h"

#include "support/ScriptedHost.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {
class NameConflict : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    // Ends with a separator, so expected paths are built by plain concatenation.
    QString folder() const { return home.path() + QStringLiteral("/out/"); }
    void touch(const QString& name) { home.writeFile(QStringLiteral("out/") + name, "x"); }
};

// Here the clash is with a file already on disk, and the flag argument is false.
TEST_F(NameConflict, AnswersOnDisk) {
    touch(QStringLiteral("a.jpg"));
    QString name = QStringLiteral("a");
    const QString ext = QStringLiteral(".jpg");

    EXPECT_EQ(ResolveNameConflict(host, false, TSameNameAnswer::Overwrite, name, {}, ext, folder()),
              folder() + QStringLiteral("a.jpg"));
    EXPECT_EQ(ResolveNameConflict(host, false, TSameNameAnswer::Skip, name, {}, ext, folder()),
              QStringLiteral("skip"));
    EXPECT_TRUE(ResolveNameConflict(host, false, TSameNameAnswer::Cancel, name, {}, ext, folder())
                    .isEmpty());
    // Overwrite, Skip and Cancel leave the stem as it was; only Rename changes it.
    EXPECT_EQ(name, QStringLiteral("a"));

    // a_001.jpg is only planned, not on disk, yet it still counts as taken, so the rename moves on
    // to a_002. The folder is passed here without a trailing separator, and the result has one all
    // the same.
    const QStringList planned{folder() + QStringLiteral("a_001.jpg")};
    EXPECT_EQ(ResolveNameConflict(host, false, TSameNameAnswer::Rename, name, planned, ext,
                                  home.path() + QStringLiteral("/out")),
              folder() + QStringLiteral("a_002.jpg"));
    EXPECT_EQ(name, QStringLiteral("a_002"));
    // None of these answers leads to a message box.
    EXPECT_TRUE(host.messages().empty());
}

// The clash is only with a path planned earlier in the run, with the flag true; Overwrite keeps
// the path and asks nothing more.
TEST_F(NameConflict, OverwriteWithinTheRunReplacesTheEarlierOutput) {
    QString name = QStringLiteral("a");
    const QStringList planned{folder() + QStringLiteral("a.jpg")};
    EXPECT_EQ(ResolveNameConflict(host, true, TSameNameAnswer::Overwrite, name, planned,
                                  QStringLiteral(".jpg"), folder()),
              folder() + QStringLiteral("a.jpg"));
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(NameConflict, TargetThatCannotBeOverwrittenAsksToRenameOrSkip) {
    // A folder under the output name can never be overwritten by a file.
    QDir().mkpath(folder() + QStringLiteral("a.jpg"));
    const QString question = QStringLiteral("Can't overwrite file \"") + folder() +
                             QStringLiteral("a.jpg\"\r\nClick yes to rename this file, or no to "
                                            "skip this file");
    QString name = QStringLiteral("a");

    // Answers are used in call order: Yes to the first call gives the renamed path, and No to the
    // second gives "skip".
    host.Answers = {TMsgAnswer::Yes, TMsgAnswer::No};
    EXPECT_EQ(ResolveNameConflict(host, false, TSameNameAnswer::Overwrite, name, {},
                                  QStringLiteral(".jpg"), folder()),
              folder() + QStringLiteral("a_001.jpg"));
    EXPECT_EQ(ResolveNameConflict(host, false, TSameNameAnswer::Overwrite, name, {},
                                  QStringLiteral(".jpg"), folder()),
              QStringLiteral("skip"));

    // Both calls show the question, but only the first message's text, icon and buttons are
    // checked.
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].Text, question);
    EXPECT_EQ(host.messages()[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(host.messages()[0].Buttons, TMsgButtons::YesNo);
}
} // namespace
