/*
 * Checks that the main window and its dialogs can be used through the accessibility layer and the
 * keyboard. Every test runs on a shown window in a temporary home. UnnamedControls walks the
 * visible accessibility tree for controls without names. DoAccessibleAction runs an item's action
 * the way the bus would. The focus chain is followed to check Tab order. Dialogs are built one at
 * a time, then shown, walked and destroyed.
 */
#include "mainwindow/AboutDlg.h"
#include "mainwindow/ConvertCompletedDlg.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/SelectFolderDlg.h"

#include "engine/ui/FormatController.h"
#include "engine/ui/ImageExistDlg.h"
#include "engine/ui/ProcessDlg.h"
#include "engine/ui/SameNameMessage.h"
#include "imagelist/ui/LoadFromURL.h"
#include "settings/ProgramInfo.h"
#include "settings/ui/SameProfileNameDlg.h"
#include "settings/ui/SaveProfileDlg.h"
#include "templates/ui/TemplateDlg.h"

#include "AccessibleWalk.h"
#include "MainFormSupport.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QAbstractButton>
#include <QAction>
#include <QFileDialog>
#include <QKeySequence>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {
// The window is shown because the walk skips invisible nodes; a window that was never shown would
// report nothing.
class Accessibility : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Form->show();
        // Lets the show and layout events run before a test reads the tree.
        QTest::qWait(10);
    }

    // Shows the dialog beside the window, walks it, and closes it.
    QStringList UnnamedIn(QDialog& dialog) {
        dialog.show();
        // The same short wait as for the window, so the dialog's children are visible when they
        // are walked.
        QTest::qWait(10);
        const QStringList unnamed = UnnamedControls(&dialog);
        // Hidden before returning, so the next dialog is walked while this one is closed; deleting
        // it is left to the caller.
        dialog.hide();
        return unnamed;
    }
};
} // namespace

// Every settings page and watermark tab in turn, in thumbnail and in preview mode.
TEST_F(Accessibility, EveryControlOfTheWindowHasAName) {
    // One image in the list, so controls that depend on the list, and the preview, have content.
    Form->AddSelectedImages({SaveJpeg(Home.path() + QStringLiteral("/photos/a.jpg"), 60, 40)});
    // Adding ends in the background; waiting keeps the walk from running halfway through it. The
    // result is not checked.
    WaitForListWork(*Form);
    auto* pages = Control<QStackedWidget>("pgcl_Common");
    auto* tabs = Control<QTabWidget>("pgcl_watermark");
    // Thumbnail mode runs first. The preview button is clicked once before the second pass and is
    // never clicked back.
    for (bool preview : {false, true}) {
        if (preview)
            Control<QAbstractButton>("btn_preview")->click();
        // One walk per page and tab pair, so p pages and t tabs give p×t walks in each mode.
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            for (int tab = 0; tab < tabs->count(); ++tab) {
                tabs->setCurrentIndex(tab);
                QTest::qWait(5);
                // The window's own splitters are checked here. A failure names the page, the tab
                // index and the mode.
                EXPECT_EQ(UnnamedControls(Form.get(), TDividers::Check), QStringList())
                    << pages->currentWidget()->objectName().toStdString() << " tab " << tab
                    << (preview ? " preview" : "");
            }
        }
    }
}

// The options of every output format, the document name boxes among them.
TEST_F(Accessibility, EveryFormatsOptionsHaveNames) {
    // Formats are chosen by index from 0 up to SelectableFormatCount and cast to TImageFormat, so
    // the selectable formats must be the first values of that enum.
    for (int format = 0; format < SelectableFormatCount; ++format) {
        Form->FormatPage().ChooseFormat(static_cast<TImageFormat>(format));
        QTest::qWait(5);
        // Only the options page is walked, and dividers are skipped by default.
        EXPECT_EQ(UnnamedControls(Control<QWidget>("pgcl_PagCtl")), QStringList())
            << GetFormatCaption(format).toStdString();
    }
}

// The bus ticks a format button without clicking it: the ticked button's format is the one
// written, as a click makes it.
TEST_F(Accessibility, FormatButtonsChooseTheirFormatThroughTheirAction) {
    auto* panel = Control<QWidget>("gp_format");
    for (TImageFormat format : {ifPdf, ifPng, ifJpg}) {
        // The accessible name puts a space after "To" and the object name does not: a caption "X"
        // gives "To X" and "ToX".
        const QString caption = QStringLiteral("To ") + GetFormatCaption(format);
        SCOPED_TRACE(caption.toStdString());
        // ASSERT ends the test at the first button it cannot find, before the checks below run on
        // it.
        ASSERT_TRUE(DoAccessibleAction(panel, caption));
        // Read back at once with no wait, so the action must change the format synchronously.
        EXPECT_EQ(Form->Format(), format);
        const QByteArray button = "To" + GetFormatCaption(format).toLatin1();
        EXPECT_TRUE(Control<QAbstractButton>(button.constData())->isChecked());
    }
}

// A screen reader runs the item's action instead of clicking it: each item opens its page,
// the one already selected included, and stays the selected item.
TEST_F(Accessibility, SummaryItemsOpenTheirPagesThroughTheirAction) {
    // Each row gives an item's text, the page it must open and the summary row that must be
    // selected afterwards. "Border" appears twice, so the second action runs on the item already
    // selected. "Task" expects the same page and row as "Formats".
    const struct {
        const char* Item;
        const char* Page;
        int Row;
    } cases[] = {{"Resize", "pg_resize", 2},  {"Watermark", "pg_Watermark", 3},
                 {"Rename", "pg_Rename", 4},  {"Corrections", "pg_correction", 5},
                 {"Border", "pg_border", 6},  {"Border", "pg_border", 6},
                 {"Formats", "pg_format", 1}, {"Task", "pg_format", 1}};
    // The list's accessible children are its items, so DoAccessibleAction finds each item by its
    // text.
    auto* summary = Control<QListWidget>("lst_Common");
    auto* pages = Control<QStackedWidget>("pgcl_Common");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        ASSERT_TRUE(DoAccessibleAction(summary, QString::fromLatin1(c.Item)));
        // Lets queued selection and page changes take effect before they are read.
        QTest::qWait(5);
        EXPECT_EQ(pages->currentWidget()->objectName(), QString::fromLatin1(c.Page));
        EXPECT_EQ(summary->currentRow(), c.Row);
        // Exactly one item is selected, and it is the expected one.
        EXPECT_EQ(summary->selectedItems(), QList<QListWidgetItem*>{summary->item(c.Row)});
    }
}

TEST_F(Accessibility, EveryControlOfEachDialogHasAName) {
    const std::function<void(QDialog&)> none = [](QDialog&) {};
    struct DialogCase {
        const char* Name;
        std::function<std::unique_ptr<QDialog>()> Make;
    };
    // Text for the about dialog only.
    TProgramInfo info;
    info.AppName = QStringLiteral("Orvelle Photo Watermark");
    info.AppPublisherURL = QStringLiteral("https://orvelle.example.org/");
    info.AppSupportURL = QStringLiteral("https://orvelle.example.org/support/");
    // Each case builds a new dialog parented to the window. The unique_ptr deletes it at the end
    // of its loop turn, so only one dialog exists at a time.
    const DialogCase cases[] = {
        {"about",
         [&] {
             auto dialog = std::make_unique<TFormAboutDlg>(Form.get());
             dialog->Initialize(QString(), info);
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"completed",
         [&] {
             auto dialog = std::make_unique<TconvertCompletedDlg>(Form.get());
             dialog->Initialize(QString(), QStringLiteral("1/1 image(s) are converted."), false);
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"folder chooser",
         [&] {
             auto dialog = std::make_unique<TselectFolderDlg>(Form.get());
             dialog->Initialize(QString(), QStringLiteral("Select A Folder"), 15, Home.path(),
                                false);
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"address", [&] { return std::unique_ptr<QDialog>(new TLoadFromURLDlg(Form.get())); }},
        {"progress",
         [&] {
             auto dialog = std::make_unique<TprocessDlg>(Form.get());
             dialog->InitDialog(3, QStringLiteral("Converting..."), QString());
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"same name",
         [&] {
             auto dialog = std::make_unique<TSameNameMsgDlg>(Form.get());
             dialog->Initialize(QString(), QStringLiteral("The file already exists"), true);
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"existing images",
         [&] {
             auto dialog = std::make_unique<TimageExistDlg>(Form.get());
             // One image file and one entry with an error text, so both kinds of row are filled.
             dialog->FillFileList(
                 {Home.path() + QStringLiteral("/a.jpg")},
                 {{Home.path() + QStringLiteral("/b.txt"), QStringLiteral("Invalid image")}});
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"templates",
         [&] {
             auto dialog = std::make_unique<TTemplateDlg>(Form.get());
             // The dialog gets the window's own template manager, not a separate one.
             dialog->Initialize(QString(), Form->TemplateManager());
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
        {"save name", [&] { return std::unique_ptr<QDialog>(new TsaveProfileDlg(Form.get())); }},
        {"taken name",
         [&] { return std::unique_ptr<QDialog>(new TsameProfileNameDlg(Form.get())); }},
        {"file dialog",
         [&] {
             auto dialog = std::make_unique<QFileDialog>(
                 Form.get(), QStringLiteral("Select images"), Home.path());
             // Qt's own widgets instead of a native dialog, so there is a tree to walk.
             dialog->setOption(QFileDialog::DontUseNativeDialog);
             return std::unique_ptr<QDialog>(std::move(dialog));
         }},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<QDialog> dialog = c.Make();
        // Every dialog is walked with the default TDividers::Skip.
        EXPECT_EQ(UnnamedIn(*dialog), QStringList());
    }
}

TEST_F(Accessibility, DesktopShortcutsReachTheirCommands) {
    // Each row pairs a menu action's object name with one shortcut the action must carry.
    const struct {
        const char* Item;
        QKeySequence Keys;
    } cases[] = {{"mni_Add", QKeySequence(Qt::CTRL | Qt::Key_O)},
                 {"mni_Exit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
                 {"mni_Help", QKeySequence(Qt::Key_F1)},
                 {"mni_Remove", QKeySequence(Qt::Key_Delete)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Item);
        // contains accepts the shortcut anywhere in the action's list, so other shortcuts may sit
        // beside it.
        EXPECT_TRUE(Control<QAction>(c.Item)->shortcuts().contains(c.Keys));
    }
}

// Tab runs through the window as it reads: the tasks, the page, the list, then the destination
// and Convert last.
TEST_F(Accessibility, TabFollowsTheWindowsReadingOrder) {
    // Only these widgets are tracked; others in the chain are ignored, so the test checks their
    // relative order, not that nothing lies between them.
    const QStringList expected{QStringLiteral("lst_Common"),        QStringLiteral("ToJpeg"),
                               QStringLiteral("btn_Add"),           QStringLiteral("iem"),
                               QStringLiteral("Edit_Dir"),          QStringLiteral("btn_Browse"),
                               QStringLiteral("cb_originalFolder"), QStringLiteral("img_convert")};
    QStringList reached;
    // Starts at the task list and follows nextInFocusChain all the way round until it comes back.
    QWidget* start = Control<QWidget>("lst_Common");
    QWidget* widget = start;
    do {
        // Counts only widgets that Tab would stop at: a tab focus policy, visible and enabled.
        const bool tabStop =
            (widget->focusPolicy() & Qt::TabFocus) && widget->isVisible() && widget->isEnabled();
        // Each name is recorded once, so a widget met again later does not change the order.
        if (tabStop && expected.contains(widget->objectName()) &&
            !reached.contains(widget->objectName()))
            reached << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != start);
    EXPECT_EQ(reached, expected);
}
