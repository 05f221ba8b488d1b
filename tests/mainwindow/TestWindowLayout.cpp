#include "mainwindow/MainForm.h"
#include "mainwindow/SelectFolderDlg.h"
#include "mainwindow/WindowScroll.h"

#include "LayoutChecks.h"
#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>

namespace {
class WindowLayout : public TWindowTest {
protected:
    void ShowAt(const QSize& size) {
        Form->show();
        Form->resize(size);
        QTest::qWait(20);
    }
};

// Painted pixels of the icon's quarter right or left of its middle and well above it.
int PaintedAboveMiddle(const QImage& icon, bool rightQuarter) {
    const int middle = icon.width() / 2;
    int painted = 0;
    for (int y = 0; y < middle - 3; ++y) {
        for (int x = 0; x < icon.width(); ++x) {
            const bool right = x > middle + 2;
            const bool left = x < middle - 2;
            if ((rightQuarter ? right : left) && qAlpha(icon.pixel(x, y)) > 0)
                ++painted;
        }
    }
    return painted;
}
} // namespace

// Counter-clockwise, the arc runs from twelve o'clock over nine and six to three, and the head
// there points up into the open top-right quarter; clockwise is its mirror image.
TEST_F(WindowLayout, RotateButtonsShowTheirOwnTurn) {
    const struct {
        const char* Button;
        bool HeadAtRight;
    } cases[] = {{"btn_RotateLeft", true}, {"btn_RotateRight", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Button);
        const QImage icon =
            Control<QToolButton>(c.Button)->icon().pixmap(QSize(20, 20), 1.0).toImage();
        ASSERT_EQ(icon.width(), 20);
        EXPECT_GT(PaintedAboveMiddle(icon, c.HeadAtRight), 0);
    }
}

// A window manager keeps the window at its minimum; there, as larger, every caption shows.
TEST_F(WindowLayout, EveryCaptionShowsAtTheMinimumAndLarger) {
    const QSize minimum = Form->minimumSizeHint();
    EXPECT_LE(minimum.width(), 1024);
    EXPECT_LE(minimum.height(), 720);
    auto* pages = Control<QStackedWidget>("pgcl_Common");
    for (const QSize size : {minimum, QSize(1024, 720), QSize(1600, 1000)}) {
        SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        ShowAt(size);
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            QTest::qWait(5);
            EXPECT_EQ(ClippedCaptions(Form.get()), QStringList())
                << pages->currentWidget()->objectName().toStdString();
        }
    }
}

// Made smaller than its minimum all the same (a desktop that ignores minimum sizes), the
// panels keep their minimum and scroll instead of overlapping.
TEST(WindowScroll, PanelsKeepTheirMinimumAndScroll) {
    auto* panels = new QWidget;
    auto* layout = new QHBoxLayout(panels);
    auto* wide = new QPushButton(QStringLiteral("A caption that needs its whole width"));
    layout->addWidget(wide);
    layout->addWidget(new QPushButton(QStringLiteral("And another one beside it")));
    TWindowScroll scroll(panels);
    EXPECT_EQ(scroll.minimumSizeHint(), panels->minimumSizeHint());
    scroll.resize(panels->minimumSizeHint().width() / 2, panels->minimumSizeHint().height() / 2);
    scroll.show();
    QTest::qWait(20);
    EXPECT_GE(panels->width(), panels->minimumSizeHint().width());
    EXPECT_TRUE(scroll.horizontalScrollBar()->isVisible());
    EXPECT_EQ(ClippedCaptions(panels), QStringList());
}

TEST_F(WindowLayout, HomePageLinkKeepsOffTheWindowEdge) {
    ShowAt(QSize(1024, 720));
    auto* link = Control<QLabel>("llbl_HomePage");
    const int textRight = link->mapTo(Form.get(), link->contentsRect().topRight()).x();
    EXPECT_LE(textRight, Form->width() - 6);
    EXPECT_EQ(link->accessibleName(), QStringLiteral("Home Page"));
}

TEST_F(WindowLayout, OpenSaysWhenTheDesktopCannotShowTheFolder) {
    // No handler and no file manager on the test platform: the desktop cannot open it.
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    const QString folder = Home.path() + QStringLiteral("/out");
    QDir().mkpath(folder);
    Control<QComboBox>("Edit_Dir")->setEditText(folder);
    TModalAnswerer answerer({PressBox(QMessageBox::Ok)});
    Control<QPushButton>("btn_openDir")->click();
    ASSERT_EQ(answerer.Texts(), QStringList{QStringLiteral("Can't open the folder:") + folder});
    EXPECT_EQ(answerer.Icons().front(), QMessageBox::Critical);
}

// Under the window's skin the file dialog's small tool buttons still show their pictures.
TEST_F(WindowLayout, FileDialogToolButtonsShowTheirPictures) {
    QFileDialog dialog(Form.get(), QStringLiteral("Select images"), Home.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.show();
    int checked = 0;
    for (const char* name : {"backButton", "forwardButton", "toParentButton", "newFolderButton",
                             "listModeButton", "detailModeButton"}) {
        SCOPED_TRACE(name);
        auto* button = dialog.findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr);
        // The pictures are dark on the light button; the border is a light grey.
        const QImage shown = button->grab().toImage();
        int dark = 0;
        for (int y = 2; y < shown.height() - 2; ++y) {
            for (int x = 2; x < shown.width() - 2; ++x)
                dark += qGray(shown.pixel(x, y)) < 150 ? 1 : 0;
        }
        EXPECT_GT(dark, 4);
        ++checked;
    }
    EXPECT_EQ(checked, 6);
}

namespace {
// Folders sorted ahead of the chosen one, enough to push it below the tree's first screen.
QString DeepFolderBehindMany(const QString& root) {
    for (int i = 0; i < 80; ++i)
        QDir().mkpath(root + QStringLiteral("/a%1").arg(i, 2, 10, QLatin1Char('0')));
    const QString chosen = root + QStringLiteral("/zz/chosen");
    QDir().mkpath(chosen);
    return chosen;
}
} // namespace

TEST(SelectFolderDlgView, OpensWithThePreselectedFolderInView) {
    TTempHome home;
    const QString chosen = DeepFolderBehindMany(home.path() + QStringLiteral("/photos"));
    TselectFolderDlg dialog;
    dialog.Initialize(QString(), QStringLiteral("Select A Folder"), 14, chosen, false);
    dialog.show();
    auto* tree = dialog.findChild<QTreeView*>(QStringLiteral("TreeView"));
    const auto inView = [&] {
        return tree->viewport()->rect().contains(tree->visualRect(tree->currentIndex()));
    };
    // The folders are read in the background; wait until they have all arrived.
    WaitFor([&] { return tree->model()->rowCount(tree->currentIndex().parent().parent()) > 80; });
    QTest::qWait(200);
    EXPECT_EQ(dialog.SelectedPath(), chosen);
    EXPECT_TRUE(inView());
}

TEST(SelectFolderDlgView, APathTypedIntoTheBoxIsChosen) {
    TTempHome home;
    const QString first = home.path() + QStringLiteral("/photos/first");
    const QString typed = home.path() + QStringLiteral("/photos/typed");
    QDir().mkpath(first);
    QDir().mkpath(typed);
    TselectFolderDlg dialog;
    dialog.Initialize(QString(), QStringLiteral("Select A Folder"), 14, first, false);
    dialog.show();
    auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("Edit_Path"));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), first);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbl_path"))->buddy(), box);

    // A folder that does not exist is no choice: the dialog stays and the box shows the choice.
    box->setFocus();
    box->setText(home.path() + QStringLiteral("/missing"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(box->text(), first);

    box->setText(typed);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(dialog.SelectedPath(), typed);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}
