/*
 * Exercises the image list inside the main form: the count label and tip panel, removing, sorting,
 * moving and rotating pictures, drops, adding from a web address, closing mid-add, and files
 * vanishing on disk. The fixture keeps pointers to the form's list model and list view. It adds
 * pictures through AddSelectedImages and waits for the form's list work before checking. Selection
 * is set directly on the view's selection model, and commands are fired through QAction or button
 * objects found by name. TModalAnswerer callbacks answer modal dialogs in order, and rotations are
 * read back per path from the model.
 */
#include "mainwindow/MainForm.h"
#include "mainwindow/SelectFolderDlg.h"

#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListView.h"
#include "settings/LastImageList.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/ScriptedWebServer.h"
#include "support/TempHome.h"
#include "support/TestPictures.h"
#include "support/TestPrinters.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <gtest/gtest.h>
#include <vips/vips8>

#include <functional>
#include <memory>
#include <vector>

namespace {
class ImageListWindow : public TWindowTest {
protected:
    // The base SetUp runs first, since it creates the form these pointers are taken from.
    void SetUp() override {
        TWindowTest::SetUp();
        List = &Form->ImageList();
        View = Control<TImageListView>("iem");
    }

    QAction* Item(const char* name) const { return Control<QAction>(name); }
    bool Enabled(const char* name) const { return Control<QWidget>(name)->isEnabled(); }
    // Writes a JPEG of the given size under the temporary home's photos folder and returns its
    // path.
    QString Photo(const QString& name, int width = 40, int height = 30) const {
        return SaveJpeg(Home.path() + QStringLiteral("/photos/") + name, width, height);
    }
    // Three pictures whose names, sizes and types do not sort alike.
    QStringList AddThree() {
        // Added order is b, c, a; by name a, b, c; by pixel count c (20x10 = 200), a (120x90 =
        // 10800), b (300x200 = 60000).
        const QStringList files{Photo(QStringLiteral("b.jpg"), 300, 200),
                                Photo(QStringLiteral("c.jpg"), 20, 10),
                                Photo(QStringLiteral("a.jpg"), 120, 90)};
        Form->AddSelectedImages(files);
        WaitForListWork(*Form);
        return files;
    }
    // Replaces the selection with the given rows and makes the first of them current without
    // changing the selection; an empty list leaves nothing selected.
    void Select(const QList<int>& rows) const {
        View->clearSelection();
        for (const int row : rows)
            View->selectionModel()->select(List->index(row, 0), QItemSelectionModel::Select);
        if (!rows.isEmpty())
            View->selectionModel()->setCurrentIndex(List->index(rows.front(), 0),
                                                    QItemSelectionModel::NoUpdate);
    }
    QString CountText() const { return Control<QLabel>("lbl_imagecount")->text(); }
    bool TipShown() const { return !Control<QWidget>("panel_tip")->isHidden(); }
    // Turn stored for a path, in degrees; a path with no stored turn reads 0.
    float Rotation(const QString& path) const { return List->rotation(path); }

    TImageListModel* List = nullptr;
    TImageListView* View = nullptr;
};

TEST_F(ImageListWindow, CountLabelTipAndListCommandsFollowTheList) {
    // Enabled state of six list commands: the sort and remove buttons, the three Remove All
    // entries and the Sort by menu.
    const auto listCommands = [&] {
        return std::vector<bool>{Enabled("btn_sort"),
                                 Enabled("btn_Remove"),
                                 Item("mni_RemoveAll")->isEnabled(),
                                 Item("bmi_RemoveAll")->isEnabled(),
                                 Item("pmi_RemoveAll")->isEnabled(),
                                 Control<QMenu>("pmi_SortBy")->isEnabled()};
    };
    EXPECT_EQ(CountText(), QStringLiteral("No images"));
    EXPECT_TRUE(TipShown());
    // With an empty list, every one of the six is off.
    EXPECT_EQ(listCommands(), std::vector<bool>(6, false));
    EXPECT_EQ(Control<QLabel>("lbl_Tip")->text(), QStringLiteral("Click here  to add images"));

    Form->AddSelectedImages({Photo(QStringLiteral("one.jpg"))});
    WaitForListWork(*Form);
    // The label keeps "images" even for one picture.
    EXPECT_EQ(CountText(), QStringLiteral("1 images"));
    EXPECT_FALSE(TipShown());
    EXPECT_EQ(listCommands(), std::vector<bool>(6, true));
    AddThree();
    EXPECT_EQ(CountText(), QStringLiteral("4 images"));

    // Remove All empties the list and brings back the tip and the disabled commands.
    Item("mni_RemoveAll")->trigger();
    EXPECT_EQ(List->count(), 0);
    EXPECT_EQ(CountText(), QStringLiteral("No images"));
    EXPECT_TRUE(TipShown());
    EXPECT_EQ(listCommands(), std::vector<bool>(6, false));
}

TEST_F(ImageListWindow, ClickOnTheTipOpensTheAddDialog) {
    // The form must be shown and exposed for the mouse click to reach the tip panel.
    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    QString title;
    // Records the dialog's title and rejects it, so no pictures are added and the tip stays.
    TModalAnswerer answerer({[&](QWidget* modal) {
        title = modal->windowTitle();
        static_cast<QDialog*>(modal)->reject();
    }});
    QTest::mouseClick(Control<QWidget>("panel_tip"), Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_EQ(title, QStringLiteral("Select images"));
    EXPECT_TRUE(TipShown());
}

TEST_F(ImageListWindow, RemoveTakesTheSelectedImagesAndTheirTurns) {
    const QStringList files = AddThree();
    // With nothing selected, the three Remove entries are off.
    Select({});
    for (const char* item : {"mni_Remove", "bmi_Remove", "pmi_Remove"})
        EXPECT_FALSE(Item(item)->isEnabled()) << item;
    Select({0, 2});
    for (const char* item : {"mni_Remove", "bmi_Remove", "pmi_Remove"})
        EXPECT_TRUE(Item(item)->isEnabled()) << item;
    // Turning left stores +90 for the current picture, files[0].
    Control<QToolButton>("btn_RotateLeft")->click();
    EXPECT_EQ(Rotation(files[0]), 90.0f);

    // Rows 0 and 2 go, leaving files[1], and the stored turn of files[0] goes with it, which
    // empties the rotation list.
    Item("pmi_Remove")->trigger();
    EXPECT_EQ(List->paths(), QStringList{files[1]});
    EXPECT_EQ(Rotation(files[0]), 0.0f);
    EXPECT_TRUE(List->rotations().InfoList.empty());
    EXPECT_EQ(CountText(), QStringLiteral("1 images"));

    Select({0});
    // Delete on the view also removes the selection, emptying the list.
    QTest::keyClick(View, Qt::Key_Delete);
    EXPECT_EQ(List->count(), 0);
    EXPECT_TRUE(TipShown());
}

// Pictures that arrive while nothing is selected select the first of them; a selection stays.
TEST_F(ImageListWindow, ArrivingPicturesSelectTheFirstOfThemWhenNoneIsSelected) {
    const QString folder = Home.path() + QStringLiteral("/dropped");
    SaveJpeg(folder + QStringLiteral("/d.jpg"), 20, 20);
    // The rows run in order on one list, so each case starts where the last one left off.
    const struct {
        const char* Name;
        QList<int> SelectedBefore;
        std::function<void()> Arrive;
        QList<int> SelectedAfter;
    } cases[] = {
        {"added to an empty list", {}, [&] { AddThree(); }, {0}},
        {"added with one selected",
         {1},
         [&] {
             // A fifth picture arrives at row 3 while row 1 is selected, and the selection stays
             // on row 1.
             Form->AddSelectedImages({Photo(QStringLiteral("e.jpg"))});
             WaitForListWork(*Form);
         },
         {1}},
        {"a folder dropped with none selected",
         {},
         [&] {
             // The dropped folder adds d.jpg behind the four pictures already there, so row 4 is
             // the first arrival and becomes selected.
             Form->ViewWndProc({folder});
             WaitForListWork(*Form);
         },
         {4}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Select(c.SelectedBefore);
        c.Arrive();
        EXPECT_EQ(View->selectedRows(), c.SelectedAfter);
    }
}

TEST_F(ImageListWindow, SortMenusTickTogetherAndKeepTheSelection) {
    const QStringList files = AddThree(); // b (largest), c (smallest), a
    Select({0});
    // Size sort starts ascending (c, a, b), so the selected b moves from row 0 to row 2 and stays
    // selected.
    Item("pmi_SortSize")->trigger();
    // The button-menu and popup-menu entries tick together.
    for (const char* item :
         {"bmi_SortSize", "pmi_SortSize", "bmi_SortAscending", "pmi_SortAscending"})
        EXPECT_TRUE(Item(item)->isChecked()) << item;
    EXPECT_FALSE(Item("bmi_SortName")->isChecked());
    EXPECT_FALSE(Item("pmi_SortName")->isChecked());
    EXPECT_EQ(List->paths(), (QStringList{files[1], files[2], files[0]}));
    EXPECT_EQ(View->selectedRows(), QList<int>{2});

    // Descending gives b, a, c, which puts b back at row 0.
    Item("bmi_SortDescending")->trigger();
    EXPECT_TRUE(Item("pmi_SortDescending")->isChecked());
    EXPECT_FALSE(Item("pmi_SortAscending")->isChecked());
    EXPECT_EQ(List->paths(), (QStringList{files[0], files[2], files[1]}));
    EXPECT_EQ(View->selectedRows(), QList<int>{0});

    Select({0, 2});
    // Name sort keeps the descending direction (c, b, a), so the selected b and c end up at rows 0
    // and 1.
    Item("pmi_SortName")->trigger();
    EXPECT_TRUE(Item("bmi_SortName")->isChecked());
    EXPECT_EQ(List->paths(), (QStringList{files[1], files[0], files[2]}));
    EXPECT_EQ(View->selectedRows(), (QList<int>{0, 1}));
}

TEST_F(ImageListWindow, MoveButtonsFollowTheSelection) {
    const QStringList files = AddThree();
    struct TCase {
        const char* Name;
        QList<int> Selected;
        bool Forward;
        bool Backward;
    };
    // Forward needs a single selection that is not last, and Backward a single one that is not
    // first.
    const TCase cases[] = {
        {"nothing selected", {}, false, false},
        {"first", {0}, true, false},
        {"middle", {1}, true, true},
        {"last", {2}, false, true},
        {"two selected", {0, 1}, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Select(c.Selected);
        EXPECT_EQ(Enabled("btn_ImageFront"), c.Forward);
        EXPECT_EQ(Enabled("btn_ImageBack"), c.Backward);
    }

    Select({0});
    // Front moves b one row down, from 0 to 1, and the selection follows it.
    Control<QToolButton>("btn_ImageFront")->click();
    EXPECT_EQ(List->paths(), (QStringList{files[1], files[0], files[2]}));
    EXPECT_EQ(View->selectedRows(), QList<int>{1});
    Control<QToolButton>("btn_ImageBack")->click();
    // The second click finds b already at row 0, where the button is disabled, so
    // QAbstractButton::click does nothing and the added order is back.
    Control<QToolButton>("btn_ImageBack")->click();
    EXPECT_EQ(List->paths(), files);
    EXPECT_EQ(View->selectedRows(), QList<int>{0});
}

TEST_F(ImageListWindow, RotateCommandsAddUpPerFile) {
    const QStringList files = AddThree();
    Select({});
    // The rotate commands are off with nothing selected.
    EXPECT_FALSE(Enabled("btn_RotateLeft"));
    EXPECT_FALSE(Enabled("btn_RotateAll"));
    Select({1});
    EXPECT_TRUE(Enabled("btn_RotateRight"));
    // Right counts -90 and left +90, and they add up per file, so right then left returns to 0;
    // the model entry's Rotation matches the stored turn.
    Control<QToolButton>("btn_RotateRight")->click();
    EXPECT_EQ(Rotation(files[1]), -90.0f);
    EXPECT_EQ(List->entry(1).Rotation, -90.0f);
    Control<QToolButton>("btn_RotateLeft")->click();
    EXPECT_EQ(Rotation(files[1]), 0.0f);
    EXPECT_EQ(List->entry(1).Rotation, 0.0f);

    Select({0, 2});
    // The button turns only the selected rows, while these bmi_ items turn every picture: files[0]
    // and files[2] get 90 + 180 - 90 = 180, and files[1] gets 180 - 90 = 90.
    Control<QToolButton>("btn_RotateLeft")->click();
    Item("bmi_Rotate180")->trigger();
    Item("bmi_RotateRight")->trigger();
    EXPECT_EQ(Rotation(files[0]), 180.0f);
    EXPECT_EQ(Rotation(files[1]), 90.0f);
    EXPECT_EQ(Rotation(files[2]), 180.0f);
    EXPECT_EQ(List->entry(2).Rotation, 180.0f);
    // The form and the list panel stay enabled once the turns are done.
    EXPECT_TRUE(Form->isEnabled());
    EXPECT_TRUE(Enabled("panel_imageList"));
}

TEST_F(ImageListWindow, DroppedFilesComeFirstThenEachFolderAndDuplicatesAreReported) {
    const QString folder = Home.path() + QStringLiteral("/dropped");
    const QString inFolder = SaveJpeg(folder + QStringLiteral("/in.jpg"), 20, 20);
    SaveJpeg(folder + QStringLiteral("/deeper/not.jpg"), 20, 20);
    const QString loose = Photo(QStringLiteral("loose.tiff"));
    const QString text = Home.writeFile(QStringLiteral("notes.txt"), "not a picture");
    // Builds a drag of local-file URLs, delivers enter and then drop to the view's viewport, and
    // waits for the list work.
    const auto drop = [&](const QStringList& paths) {
        auto* data = new QMimeData;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        // A drop is only delivered after its drag entered.
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(View->viewport(), &enter);
        QDropEvent event(QPointF(20, 20), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(View->viewport(), &event);
        // Both events were delivered synchronously by sendEvent, so the data can be freed here.
        delete data;
        // A failing ASSERT here returns only from the lambda, but the failure is still recorded.
        ASSERT_TRUE(WaitForListWork(*Form));
    };

    // The folder's top-level in.jpg is added but not deeper/not.jpg, and the text file is skipped;
    // the loose file comes before the folder's contents even though it was dropped last.
    drop({folder, text, loose});
    EXPECT_EQ(List->paths(), (QStringList{loose, inFolder}));
    EXPECT_EQ(CountText(), QStringLiteral("2 images"));

    QStringList rows;
    // Reads each row of the report tree lv1 as path|reason, then confirms with btn_ok.
    TModalAnswerer answerer({[&](QWidget* modal) {
        const auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("lv1"));
        for (int i = 0; list && i < list->topLevelItemCount(); ++i)
            rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') +
                        list->topLevelItem(i)->text(1);
        PressNamed("btn_ok")(modal);
    }});
    drop({loose});
    // The report dialog is raised and answered during the drop itself, so no wait is needed.
    ASSERT_TRUE(answerer.Done());
    EXPECT_EQ(rows, QStringList{loose + QStringLiteral("|Existing image")});
    // The duplicate is not added a second time.
    EXPECT_EQ(List->count(), 2);
}

TEST_F(ImageListWindow, AddFromUrlSavesIntoTheChosenFolderAndAddsThePictures) {
    TScriptedWebServer server;
    // Serves a black 30x20 three-band JPEG at one path.
    server.route("/pics/img.jpg",
                 TScriptedWebServer::TReply::Plain(EncodedBytes(
                     vips::VImage::black(30, 20, vips::VImage::option()->set("bands", 3))
                         .cast(VIPS_FORMAT_UCHAR),
                     ".jpg")));
    const QString web = Home.path() + QStringLiteral("/web");
    QDir().mkpath(web);
    const QString address = server.url(QStringLiteral("/pics/img.jpg"));

    QString chooserTitle;
    QString shownFolder;
    TModalAnswerer answerer({
        [&](QWidget* modal) {
            EXPECT_EQ(modal->windowTitle(), QStringLiteral("Load From URL"));
            auto* grid = modal->findChild<QTableWidget*>(QStringLiteral("sg_URL"));
            // The same address goes on two rows, so the picture is fetched twice; Browse is
            // clicked from the event loop after this step returns, so the modal chooser does not
            // open inside it.
            grid->setItem(0, 0, new QTableWidgetItem(address));
            grid->setItem(1, 0, new QTableWidgetItem(address));
            // Browse opens the folder chooser, which the next step answers.
            QTimer::singleShot(0, modal->findChild<QPushButton*>(QStringLiteral("btn_browse")),
                               &QPushButton::click);
        },
        [&](QWidget* modal) {
            // Records the chooser's title, picks the web folder in its tree and confirms.
            chooserTitle = modal->windowTitle();
            auto* tree = modal->findChild<QTreeView*>(QStringLiteral("TreeView"));
            tree->setCurrentIndex(static_cast<QFileSystemModel*>(tree->model())->index(web));
            PressNamed("btn_ok")(modal);
        },
        [&](QWidget* modal) {
            // The last dialog shows the chosen folder with a trailing slash; it is recorded and
            // confirmed.
            shownFolder = modal->findChild<QLineEdit*>(QStringLiteral("edt_dir"))->text();
            PressNamed("btn_ok")(modal);
        },
    });
    Item("pmi_AddFromURL")->trigger();
    ASSERT_TRUE(answerer.Done());
    ASSERT_TRUE(WaitForListWork(*Form));
    EXPECT_EQ(chooserTitle, QStringLiteral("Select a folder"));
    EXPECT_EQ(shownFolder, web + QStringLiteral("/"));
    // The second download of the same name gets a counter: img.jpg, then img_001.jpg.
    EXPECT_EQ(List->paths(), (QStringList{web + QStringLiteral("/img.jpg"),
                                          web + QStringLiteral("/img_001.jpg")}));
    EXPECT_EQ(CountText(), QStringLiteral("2 images"));
    EXPECT_TRUE(Item("mni_AddFromURL")->isVisible());
}

// Closing the window during an add stops it: the pictures read so far are in the list kept for
// the next start, and nothing arrives after the window closed.
TEST_F(ImageListWindow, ClosingDuringAnAddKeepsWhatWasReadSoFar) {
    QStringList files;
    // Eighty 600x400 pictures, named p00 to p79.
    for (int i = 0; i < 80; ++i)
        files << Photo(QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0')), 600, 400);
    // With reopening on, closing the window stores the list for the next start.
    Item("mni_ReopenImageList")->setChecked(true);
    Form->AddSelectedImages(files);
    // The window closes as soon as the first picture is in the list.
    ASSERT_TRUE(WaitFor([&] { return List->count() > 0; }));
    Form->close();
    const QStringList shown = List->paths();
    // What was read is a prefix of the files in added order.
    EXPECT_EQ(shown, files.mid(0, shown.size()));
    EXPECT_EQ(LoadLastImageList(Form->AppFolders().Data), shown);
    // Queued events get a chance to run, and none of them adds to the list.
    QCoreApplication::processEvents();
    EXPECT_EQ(List->paths(), shown);
}

TEST_F(ImageListWindow, FilesDeletedOutsideLeaveTheListAtTheNextViewChange) {
    const QStringList files = AddThree();
    Select({1});
    // A turn is stored for files[1] before its file is deleted.
    Control<QToolButton>("btn_RotateLeft")->click();
    ASSERT_TRUE(QFile::remove(files[1]));
    // Emitting viewChanged by hand makes the list check its files, and the missing one is dropped
    // along with its turn.
    Q_EMIT Control<TImageListView>("iem")->viewChanged();
    ASSERT_TRUE(WaitFor([&] { return List->count() == 2; }));
    EXPECT_EQ(List->paths(), (QStringList{files[0], files[2]}));
    EXPECT_TRUE(List->rotations().InfoList.empty());

    QFile::remove(files[0]);
    // Resizing and showing the form also changes the view, which removes files[0] in turn.
    Form->resize(Form->width() + 40, Form->height());
    Form->show();
    ASSERT_TRUE(WaitFor([&] { return List->count() == 1; }));
    EXPECT_EQ(CountText(), QStringLiteral("1 images"));
}

TEST_F(ImageListWindow, ContextMenuOffersTheListCommands) {
    QStringList captions;
    for (QAction* item : Control<QMenu>("pm_imageList")->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, (QStringList{"Add", "Add Folder", "Add form URL", "-", "Remove",
                                     "Remove All", "-", "Sort by"}));
    captions.clear();
    for (QAction* item : Control<QMenu>("pmi_SortBy")->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, (QStringList{"Name", "Date modified", "Type", "Size", "-", "Ascending",
                                     "Descending"}));
    // Name and Ascending are ticked at the start.
    EXPECT_TRUE(Item("pmi_SortName")->isChecked());
    EXPECT_TRUE(Item("pmi_SortAscending")->isChecked());

    Form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
    // A mouse context-menu event on the viewport opens pm_imageList.
    QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(30, 30),
                            View->viewport()->mapToGlobal(QPoint(30, 30)));
    QCoreApplication::sendEvent(View->viewport(), &click);
    auto* menu = Control<QMenu>("pm_imageList");
    EXPECT_TRUE(WaitFor([&] { return menu->isVisible(); }));
    // Closed so the popup does not stay open after the check.
    menu->close();
}
} // namespace
