/*
 * Checks the smaller dialogs of the main window: the folder chooser, the conversion-completed
 * notice and the about box. The folder tests run in a temporary home, create and rename folders on
 * disk, and drive the keyboard with QTest. They work through a FolderDialog wrapper that finds the
 * tree and its in-place name editor. SelectFolder runs through a TModalAnswerer that presses OK or
 * Cancel. The other dialogs are set up with Initialize and read back through the object names of
 * their controls.
 */
#include "mainwindow/AboutDlg.h"
#include "mainwindow/ConvertCompletedDlg.h"
#include "mainwindow/SelectFolderDlg.h"
#include "settings/ProgramInfo.h"

#include "LayoutChecks.h"
#include "ModalAnswerer.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {
// Finds a push button by its object name; returns null when none matches.
QPushButton* Button(QWidget* dialog, const char* name) {
    return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
}

// Wraps the folder dialog with lookups of its tree and of its rename editor.
struct FolderDialog {
    TselectFolderDlg Dialog;
    QString SelectedPath() const { return Dialog.SelectedPath(); }
    QTreeView* Tree() { return Dialog.findChild<QTreeView*>(QStringLiteral("TreeView")); }
    // The editor is the line edit placed on the current row while its name is edited; it is null
    // when no edit is open.
    QLineEdit* Editor() {
        return qobject_cast<QLineEdit*>(Tree()->indexWidget(Tree()->currentIndex()));
    }
};

TEST(SelectFolderDlg, NewFolderTakesTheNextFreeNameAndIsRenamedInPlace) {
    TTempHome home;
    const QString root = home.path() + QStringLiteral("/photos");
    // With New Folder already there, the first new folder must take the name New Folder(1).
    QDir().mkpath(root + QStringLiteral("/New Folder"));
    FolderDialog chooser;
    chooser.Dialog.Initialize(QString(), QStringLiteral("Select A Folder"), 14, root, false);
    chooser.Dialog.show();
    ASSERT_EQ(chooser.SelectedPath(), root);

    chooser.Dialog.NewFolderClick();
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/New Folder(1)")).isDir());
    EXPECT_EQ(chooser.SelectedPath(), root + QStringLiteral("/New Folder(1)"));
    // A second press while the name is edited ends the edit, keeping the typed name.
    ASSERT_NE(chooser.Editor(), nullptr);
    chooser.Editor()->setText(QStringLiteral("Holiday"));
    chooser.Dialog.NewFolderClick();
    EXPECT_EQ(chooser.Editor(), nullptr);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/Holiday")).isDir());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/New Folder(1)")));

    // From the parent again: "New Folder" and "New Folder(1)"... are taken in turn.
    QDir().mkpath(root + QStringLiteral("/New Folder(1)"));
    // Initialize starts again from root, so names are tried from New Folder upward; New Folder and
    // New Folder(1) both exist, which gives New Folder(2).
    chooser.Dialog.Initialize(QString(), QStringLiteral("Select A Folder"), 14, root, false);
    chooser.Dialog.NewFolderClick();
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/New Folder(2)")).isDir());
    EXPECT_EQ(chooser.SelectedPath(), root + QStringLiteral("/New Folder(2)"));
}

TEST(SelectFolderDlg, EscapeCancelsTheRenameFirstThenTheDialog) {
    TTempHome home;
    const QString root = home.path() + QStringLiteral("/photos");
    QDir().mkpath(root);
    FolderDialog chooser;
    chooser.Dialog.Initialize(QString(), QStringLiteral("Select A Folder"), 14, root, false);
    chooser.Dialog.open();
    chooser.Dialog.NewFolderClick();
    ASSERT_NE(chooser.Editor(), nullptr);
    chooser.Editor()->setText(QStringLiteral("Renamed"));
    // The first Escape drops the rename, so the folder keeps the name New Folder and the dialog
    // stays open; only the second Escape rejects the dialog.
    QTest::keyClick(&chooser.Dialog, Qt::Key_Escape);
    EXPECT_TRUE(chooser.Dialog.isVisible());
    EXPECT_EQ(chooser.Editor(), nullptr);
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/New Folder")).isDir());
    EXPECT_FALSE(QFileInfo::exists(root + QStringLiteral("/Renamed")));
    QTest::keyClick(&chooser.Dialog, Qt::Key_Escape);
    EXPECT_FALSE(chooser.Dialog.isVisible());
    EXPECT_EQ(chooser.Dialog.result(), QDialog::Rejected);
}

TEST(SelectFolderDlg, ShowsTheControlsOfItsOptionsAndStartsInPicturesWithoutAFolder) {
    TTempHome home;
    const QString pictures = home.path() + QStringLiteral("/Pictures");
    FolderDialog chooser;
    // The start folder does not exist, so the chooser opens the Pictures folder of the home
    // instead; with these arguments New Folder is hidden and the traverse box is shown ticked.
    chooser.Dialog.Initialize(QString(), QStringLiteral("Select A Folder"), 13,
                              home.path() + QStringLiteral("/gone"), true);
    EXPECT_EQ(chooser.Dialog.windowTitle(), QStringLiteral("Select A Folder"));
    EXPECT_EQ(chooser.SelectedPath(), pictures);
    EXPECT_TRUE(Button(&chooser.Dialog, "btn_ok")->isEnabled());
    EXPECT_TRUE(Button(&chooser.Dialog, "btn_newFolder")->isHidden());
    EXPECT_FALSE(Button(&chooser.Dialog, "btn_ok")->isHidden());
    EXPECT_FALSE(Button(&chooser.Dialog, "btn_cancel")->isHidden());
    auto* traverse = chooser.Dialog.findChild<QCheckBox*>(QStringLiteral("cb_traverse"));
    EXPECT_FALSE(traverse->isHidden());
    EXPECT_TRUE(traverse->isChecked());
    EXPECT_TRUE(chooser.Dialog.Recursive());
}

TEST(SelectFolderDlg, SelectFolderReturnsTheChoiceOnOk) {
    TTempHome home;
    const QString root = home.path() + QStringLiteral("/photos");
    QDir().mkpath(root);
    QString dir = root;
    bool recursive = false;
    // The handler ticks traverse and presses OK, so SelectFolder returns true and writes the
    // chosen folder and the tick back through its references.
    TModalAnswerer answerer({[](QWidget* modal) {
        modal->findChild<QCheckBox*>(QStringLiteral("cb_traverse"))->setChecked(true);
        PressNamed("btn_ok")(modal);
    }});
    EXPECT_TRUE(
        SelectFolder(nullptr, dir, recursive, QString(), 13, QStringLiteral("Select A Folder")));
    EXPECT_EQ(dir, root);
    EXPECT_TRUE(recursive);

    // Cancel makes SelectFolder return false and leaves recursive as it was.
    answerer.Add(PressNamed("btn_cancel"));
    dir = root;
    recursive = false;
    EXPECT_FALSE(
        SelectFolder(nullptr, dir, recursive, QString(), 13, QStringLiteral("Select A Folder")));
    EXPECT_FALSE(recursive);
}

// One row: whether output goes to the source folder, whether Yes is shown, and the caption
// expected on the No button.
struct CompletedCase {
    const char* Name;
    bool SameFolder;
    bool YesShown;
    const char* NoCaption;
};

TEST(ConvertCompletedDlg, OffersTheFolderOnlyForADestinationFolder) {
    const CompletedCase cases[] = {
        {"destination folder", false, true, "No"},
        {"same folder as source", true, false, "OK"},
    };
    for (const CompletedCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TconvertCompletedDlg dialog;
        dialog.Initialize(QString(), QStringLiteral("2/2 image(s) are converted."), c.SameFolder);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Convertion Is Completed"));
        auto* info = dialog.findChild<QLabel*>(QStringLiteral("lbl_info"));
        EXPECT_EQ(info->text(), QStringLiteral("2/2 image(s) are converted."));
        // For the same folder there is nothing to open, so Yes and the question are hidden and No
        // reads OK.
        EXPECT_EQ(Button(&dialog, "btn_yes")->isHidden(), !c.YesShown);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbl_tip"))->isHidden(), !c.YesShown);
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbl_tip"))->text(),
                  QStringLiteral("Do you want to open the folder?"));
        EXPECT_EQ(Button(&dialog, "btn_no")->text(), QString::fromLatin1(c.NoCaption));
        dialog.show();
        // Sized to its texts: every caption shows whole, and the last answer keeps the right.
        EXPECT_EQ(ClippedCaptions(&dialog), QStringList());
        const QRect last = Button(&dialog, "btn_no")->geometry();
        // The last button must sit wholly to the right of the checkbox and end within 30 pixels of
        // the dialog's right edge.
        EXPECT_GT(last.left(),
                  dialog.findChild<QCheckBox*>(QStringLiteral("cb_alwysShow"))->geometry().right());
        EXPECT_LT(dialog.width() - last.right(), 30);
        // AlwaysShow is the inverse of the box: unticked reads true, ticked reads false.
        EXPECT_TRUE(dialog.AlwaysShow());
        dialog.findChild<QCheckBox*>(QStringLiteral("cb_alwysShow"))->setChecked(true);
        EXPECT_FALSE(dialog.AlwaysShow());
    }
}

TEST(AboutDlg, ShowsTheProgramInformation) {
    TProgramInfo info;
    info.AppName = QStringLiteral("Orvelle Photo Watermark");
    info.VersionInfo = QStringLiteral("1.0.1");
    info.VersionBuild = QStringLiteral("1024");
    info.AppCopyright = QStringLiteral("(C) Orvelle");
    info.AppPublisherURL = QStringLiteral("https://orvelle.example.org/");
    info.AppSupportURL = QStringLiteral("https://orvelle.example.org/support/");
    TFormAboutDlg dialog;
    dialog.Initialize(QString(), info);
    auto text = [&](const char* name) {
        return dialog.findChild<QLabel*>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About Orvelle Photo Watermark"));
    EXPECT_EQ(text("lbl_appName"), QStringLiteral("Orvelle Photo Watermark"));
    // The version label joins both numbers as Version, the version, then Build and the build
    // number in brackets.
    EXPECT_EQ(text("lbl_version"), QStringLiteral("Version 1.0.1(Build 1024)"));
    EXPECT_EQ(text("lbl_copyright"), QStringLiteral("(C) Orvelle"));
    // Only containment is checked, so the link labels may wrap the address in more text.
    EXPECT_TRUE(text("llbl_homepage").contains(QStringLiteral("https://orvelle.example.org/")));
    EXPECT_TRUE(
        text("llbl_support").contains(QStringLiteral("https://orvelle.example.org/support/")));
}
} // namespace
