/*
 * Checks that closing the main window and starting it again in the same home brings back its
 * frame, page, summary row, strip height and preview, and its image list while the reopen item is
 * checked. Restart closes and destroys the window before StartWindow and Show build another, so
 * the new window knows the old state only from what the close left in the home. State takes one
 * snapshot so the state before a restart can be compared with the state after it, field by field.
 */
#include "mainwindow/MainForm.h"

#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListPanel.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TestPrinters.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QSplitter>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {
// The window as it was left when it was closed.
struct TWindowState {
    QRect Frame;
    int Page = 0;
    int SummaryRow = 0;
    // Height of the second pane of FSpl_view; value(1) gives 0 if the splitter has fewer than two
    // panes.
    int StripHeight = 0;
    bool Preview = false;
    QStringList List;
    bool Reopen = false;
};

class WindowRestart : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Show();
    }

    void Show() {
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        QTest::qWait(20);
    }

    // Closes the window as File > Exit does and starts the program again in the same home.
    void Restart() {
        Form->close();
        // The old window is destroyed before the next is made, so the new one can only read what
        // the close wrote.
        Form.reset();
        StartWindow();
        Show();
        ASSERT_TRUE(WaitForListWork(*Form));
    }

    TWindowState State() const {
        return {Form->geometry(),
                Control<QStackedWidget>("pgcl_Common")->currentIndex(),
                Control<QListWidget>("lst_Common")->currentRow(),
                Control<QSplitter>("FSpl_view")->sizes().value(1),
                Control<QWidget>("pl_preview")->isVisible(),
                Form->ImageList().paths(),
                Control<QAction>("mni_ReopenImageList")->isChecked()};
    }

    QStringList Photos(int count) const {
        QStringList photos;
        for (int i = 0; i < count; ++i)
            photos << SaveJpeg(Folder("photos") + QStringLiteral("/p%1.jpg").arg(i), 60, 40);
        return photos;
    }

    // The rename page in preview mode, the strip dragged taller, the window moved and sized.
    void ArrangeWindow() {
        Form->setGeometry(QRect(30, 40, 780, 540));
        QTest::qWait(20);
        // Summary item 4 is shown on page 3 of pgcl_Common, as the test below asserts; the list
        // row is set as well so both can come back.
        Form->CommonItemClick(4);
        Control<QListWidget>("lst_Common")->setCurrentRow(4);
        auto* splitter = Control<QSplitter>("FSpl_view");
        // The strip gets 140 pixels and the picture the rest: a 400-pixel splitter with a 5-pixel
        // handle becomes 255 and 140.
        const int whole = splitter->height() - splitter->handleWidth();
        splitter->setSizes({whole - 140, 140});
        // setSizes does not emit the splitter's own move signal, so the panel's signal is raised
        // by hand for the new height to be kept.
        Q_EMIT Control<TImageListPanel>("panel_imageList")->SplitterMoved();
        QTest::qWait(20);
    }
};

TEST_F(WindowRestart, FramePageStripAndListComeBack) {
    const QStringList photos = Photos(3);
    Form->AddSelectedImages(photos);
    WaitForListWork(*Form);
    Control<QAction>("mni_ReopenImageList")->trigger();
    ArrangeWindow();
    const TWindowState before = State();
    // Checked before the restart so that a failed arrangement is not taken for a failed restore.
    ASSERT_EQ(before.Page, 3);
    ASSERT_TRUE(before.Preview);
    Restart();
    // The list comes back after the window shows, so the count is waited for.
    ASSERT_TRUE(WaitFor([&] { return Form->ImageList().count() == photos.size(); }));
    const TWindowState after = State();
    EXPECT_EQ(after.Frame, before.Frame);
    EXPECT_EQ(after.Page, before.Page);
    EXPECT_EQ(after.SummaryRow, before.SummaryRow);
    EXPECT_TRUE(after.Preview);
    EXPECT_EQ(after.StripHeight, before.StripHeight);
    EXPECT_EQ(after.List, photos);
    EXPECT_TRUE(after.Reopen);
}

// The item is off on a first start; off, the list is not kept and a kept one is forgotten.
TEST_F(WindowRestart, WithoutReopeningTheListStartsEmpty) {
    auto* reopen = Control<QAction>("mni_ReopenImageList");
    EXPECT_TRUE(reopen->isCheckable());
    EXPECT_FALSE(reopen->isChecked());
    EXPECT_EQ(reopen->text(), QStringLiteral("Reopen the last image list"));
    Form->AddSelectedImages(Photos(2));
    WaitForListWork(*Form);
    // Switches the item on; after the restart the two photographs return, and the item is then
    // switched off.
    reopen->trigger();
    Restart();
    ASSERT_TRUE(WaitFor([&] { return Form->ImageList().count() == 2; }));
    Control<QAction>("mni_ReopenImageList")->trigger();
    Restart();
    QTest::qWait(50);
    EXPECT_EQ(Form->ImageList().count(), 0);
    EXPECT_FALSE(Control<QAction>("mni_ReopenImageList")->isChecked());
    EXPECT_FALSE(QFileInfo::exists(ProgramDataFolder(Home) + QStringLiteral("last images.txt")));
}

// Photographs deleted between the runs are left out without a message.
TEST_F(WindowRestart, PhotographsGoneSinceAreLeftOutQuietly) {
    const QStringList photos = Photos(3);
    Form->AddSelectedImages(photos);
    WaitForListWork(*Form);
    Control<QAction>("mni_ReopenImageList")->trigger();
    // Closed without Restart so that a photograph can be deleted before the next start.
    Form->close();
    Form.reset();
    ASSERT_TRUE(QFile::remove(photos[1]));
    // Set up before the start so that any message box would be answered and counted; Done stays
    // false when none appeared.
    TModalAnswerer answerer({PressBox(QMessageBox::Ok)});
    StartWindow();
    Show();
    ASSERT_TRUE(WaitFor([&] { return Form->ImageList().count() == 2; }));
    QTest::qWait(50);
    EXPECT_EQ(Form->ImageList().paths(), QStringList({photos[0], photos[2]}));
    EXPECT_FALSE(answerer.Done());
}
} // namespace
