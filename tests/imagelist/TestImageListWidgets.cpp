/*
 * Drives the image list's widgets directly: the dialog reporting images that could not be added,
 * the dialog that collects download addresses and a target folder, the thumbnail delegate's
 * painting of turned pictures, and the list view's keyboard, mouse, wheel and drag-and-drop
 * handling. Dialog children are found by object name and their text and layout checked. The
 * delegate paints into an off-screen image, where the centres of two colours reveal the turn. The
 * view is shown on screen with a real model, so its geometry and grabbed pixels mean something.
 * The view's signals are watched with spies, and drag events are sent straight to its viewport
 * without a real drag.
 */
#include "engine/ui/ImageExistDlg.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListView.h"
#include "imagelist/ui/LoadFromURL.h"
#include "imagelist/ui/ThumbnailDelegate.h"

#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QDropEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {
// Existing and Invalid become the dialog's two groups of rows; Caption and Label are what the
// dialog should show for that number of files.
struct TReportCase {
    const char* Title;
    QStringList Existing;
    QStringList Invalid;
    QString Caption;
    QString Label;
};

class ImageExistDialog : public testing::TestWithParam<TReportCase> {};

// Each invalid file is passed with the reason Invalid image, which its row shows in the second
// column. Existing files come first in the order given, not sorted, as Several lists b before a.
TEST_P(ImageExistDialog, ListsExistingThenInvalidFiles) {
    TimageExistDlg dialog;
    QList<TNotAddedImage> invalid;
    for (const QString& file : GetParam().Invalid)
        invalid.push_back({file, QStringLiteral("Invalid image")});
    dialog.FillFileList(GetParam().Existing, invalid);

    EXPECT_EQ(dialog.windowTitle(), GetParam().Caption);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("lbl_fileList"))->text(), GetParam().Label);
    const auto* list = dialog.findChild<QTreeWidget*>(QStringLiteral("lv1"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("File name"));
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Type"));
    EXPECT_EQ(list->columnWidth(0), 200);
    EXPECT_EQ(list->columnWidth(1), 170);
    QStringList rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        rows << list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1);
    QStringList expected;
    for (const QString& file : GetParam().Existing)
        expected << file + QStringLiteral("|Existing image");
    for (const QString& file : GetParam().Invalid)
        expected << file + QStringLiteral("|Invalid image");
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("btn_ok"))->text(),
              QStringLiteral("OK"));
}

// The singular pair is expected for one file of either kind, and the plural pair when three files
// are reported.
const QString ManyCaption = QStringLiteral("Can't Add These Images");
const QString ManyLabel = QStringLiteral("Can't add these images to image list.");
const QString OneCaption = QStringLiteral("Can't add this image");
const QString OneLabel = QStringLiteral("Can't add this image to image list.");

INSTANTIATE_TEST_SUITE_P(
    Rows, ImageExistDialog,
    testing::Values(TReportCase{"OneExisting", {"/p/a.jpg"}, {}, OneCaption, OneLabel},
                    TReportCase{"OneInvalid", {}, {"http://x/y.jpg"}, OneCaption, OneLabel},
                    TReportCase{
                        "Several", {"/p/b.jpg", "/p/a.jpg"}, {"/p/c.jpg"}, ManyCaption, ManyLabel}),
    [](const testing::TestParamInfo<TReportCase>& info) { return std::string(info.param.Title); });

TEST(LoadFromUrlDialog, GivesTheTypedAddressesAndTheFolder) {
    TTempHome home;
    TLoadFromURLDlg dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Load From URL"));
    auto* folder = dialog.findChild<QLineEdit*>(QStringLiteral("edt_dir"));
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->isReadOnly());
    // The folder starts as Pictures under the home, with a trailing slash; the field is read-only,
    // so only the browse button changes it.
    EXPECT_EQ(dialog.GetDir(), home.path() + QStringLiteral("/Pictures/"));

    auto* grid = dialog.findChild<QTableWidget*>(QStringLiteral("sg_URL"));
    ASSERT_NE(grid, nullptr);
    // Filling the last row adds a fresh empty one, so the grid grows by one. GetUrls skips the
    // whitespace-only cell and keeps the rest in row order.
    const int rows = grid->rowCount();
    grid->setItem(0, 0, new QTableWidgetItem(QStringLiteral("http://a/1.jpg")));
    grid->setItem(1, 0, new QTableWidgetItem(QStringLiteral("   ")));
    grid->setItem(rows - 1, 0, new QTableWidgetItem(QStringLiteral("http://a/2.jpg")));
    EXPECT_EQ(grid->rowCount(), rows + 1);
    EXPECT_EQ(dialog.GetUrls(),
              (QStringList{QStringLiteral("http://a/1.jpg"), QStringLiteral("http://a/2.jpg")}));

    QString title;
    // The chooser is injected, so no native dialog opens. It receives the dialog's caption, and
    // its result gains a trailing slash in GetDir.
    dialog.setFolderChooser([&](QWidget*, const QString& caption, const QString&) {
        title = caption;
        return home.path() + QStringLiteral("/web");
    });
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn_browse")), Qt::LeftButton);
    EXPECT_EQ(title, QStringLiteral("Select a folder"));
    EXPECT_EQ(dialog.GetDir(), home.path() + QStringLiteral("/web/"));

    // An empty result, as from a cancelled choice, leaves the previous folder in place.
    dialog.setFolderChooser([](QWidget*, const QString&, const QString&) { return QString(); });
    QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("btn_browse")), Qt::LeftButton);
    EXPECT_EQ(dialog.GetDir(), home.path() + QStringLiteral("/web/"));
}

// Angle goes into the rotation role; RedSide times 20 is where the red centre should sit relative
// to the blue one in the painted cell.
struct TTurnCase {
    const char* Name;
    float Angle;    // degrees, counter-clockwise
    QPoint RedSide; // where the red left half of the picture ends up
};

class TurnedThumbnail : public testing::TestWithParam<TTurnCase> {};

// The centre of the pixels of one colour.
QPointF CentreOf(const QImage& image, QRgb colour) {
    QPointF sum;
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == colour) {
                sum += QPointF(x, y);
                ++count;
            }
        }
    }
    // A colour that is absent yields the origin rather than a division by zero.
    return count > 0 ? sum / count : QPointF();
}

TEST_P(TurnedThumbnail, IsDrawnTurnedByItsRotation) {
    // A 40 by 20 picture, left half red and right half blue. The halves' centres lie 20 pixels
    // apart, which is why RedSide is scaled by 20.
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            picture.setPixel(x, y, qRgb(255, 0, 0));
    // The delegate reads the thumbnail, its state and its rotation through roles, so a standard
    // item model with those three roles set is enough to paint a cell.
    QStandardItemModel model(1, 1);
    const QModelIndex index = model.index(0, 0);
    model.setData(index, picture, TImageListModel::ThumbnailRole);
    model.setData(index, int(TImageListModel::tsReady), TImageListModel::ThumbnailStateRole);
    model.setData(index, GetParam().Angle, TImageListModel::RotationRole);

    TThumbnailDelegate delegate;
    QImage cell(TThumbnailDelegate::DefaultCell, QImage::Format_RGB32);
    cell.fill(Qt::white);
    QPainter painter(&cell);
    QStyleOptionViewItem option;
    option.rect = cell.rect();
    option.fontMetrics = QFontMetrics(option.font);
    delegate.paint(&painter, option, index);
    painter.end();

    // Upright, red is 20 pixels left of blue. Turned 90 counter-clockwise, the left half goes to
    // the bottom, so red lies 20 below blue. The 1.5 pixel tolerance leaves room for rounding at
    // the edges.
    const QPointF away = CentreOf(cell, qRgb(255, 0, 0)) - CentreOf(cell, qRgb(0, 0, 255));
    EXPECT_NEAR(away.x(), GetParam().RedSide.x() * 20, 1.5);
    EXPECT_NEAR(away.y(), GetParam().RedSide.y() * 20, 1.5);
}

INSTANTIATE_TEST_SUITE_P(Angles, TurnedThumbnail,
                         testing::Values(TTurnCase{"Upright", 0, {-1, 0}},
                                         TTurnCase{"Left", 90, {0, 1}},
                                         TTurnCase{"Right", -90, {0, -1}},
                                         TTurnCase{"HalfTurn", 180, {1, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

class ImageListView : public testing::Test {
protected:
    // The view is shown and exposed before each test, since visual rects, scrolling and grabbed
    // pixels need real geometry. At this size, twenty images are far taller than the viewport.
    void SetUp() override {
        view.setImageModel(&model);
        view.resize(118 * 3 + 30, 128 * 2 + 10);
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
    }
    void fill(int count) {
        std::vector<TImageListEntry> entries;
        for (int i = 0; i < count; ++i) {
            // Names run a.jpg, b.jpg and on from the row number; these tests look only at layout,
            // selection and order, never at the files.
            const QString name = QString(QChar(u'a' + i)) + QStringLiteral(".jpg");
            entries.push_back({QStringLiteral("/nowhere/") + name, name, {}, 0});
        }
        model.append(std::move(entries));
        // Lets the view handle the rows just added before tests ask for their rects.
        QCoreApplication::processEvents();
    }
    QStringList captions() const {
        QStringList result;
        for (int row = 0; row < model.count(); ++row)
            result << model.entry(row).Caption;
        return result;
    }
    // A point 5 pixels inside the left or right edge of a row's cell, at its vertical centre; the
    // side chosen decides where a drop lands.
    QPoint cellPoint(int row, bool rightHalf) const {
        const QRect cell = view.visualRect(model.index(row, 0));
        return {rightHalf ? cell.right() - 5 : cell.left() + 5, cell.center().y()};
    }
    // Builds a drag event of the given type offering move and copy and sends it straight to the
    // viewport; the caller keeps ownership of the data.
    template <typename TEvent> void sendDrag(QMimeData* data, QPoint position) {
        TEvent event(position, Qt::MoveAction | Qt::CopyAction, data, Qt::LeftButton,
                     Qt::NoModifier);
        QCoreApplication::sendEvent(view.viewport(), &event);
    }

    // Declared before the view, so the model is destroyed after the view that was given its
    // address.
    TImageListModel model;
    TImageListView view;
};

TEST_F(ImageListView, DeleteKeyAsksToRemoveOnlyWithImages) {
    QSignalSpy removals(&view, &TImageListView::deleteRequested);
    // On an empty list, Delete emits nothing; with images it emits deleteRequested once and leaves
    // the removal to the listener.
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(removals.count(), 0);
    fill(2);
    QTest::keyClick(&view, Qt::Key_Delete);
    EXPECT_EQ(removals.count(), 1);
}

TEST_F(ImageListView, RightPressSelectsTheImageUnderThePointer) {
    fill(4);
    view.selectRow(0);
    // A right press moves the selection from row 0 to the row under the pointer, so both the list
    // and the single selected row report 2.
    QTest::mousePress(view.viewport(), Qt::RightButton, Qt::NoModifier, cellPoint(2, false));
    EXPECT_EQ(view.selectedRows(), QList<int>{2});
    EXPECT_EQ(view.selectedRow(), 2);
}

TEST_F(ImageListView, WheelMovesTheListByItsDistanceAndReportsTheViewChange) {
    fill(20);
    QSignalSpy changes(&view, &TImageListView::viewChanged);
    QScrollBar* bar = view.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 100);
    const auto wheel = [&](QPoint pixels, QPoint angle) {
        QWheelEvent event(QPointF(20, 20), view.viewport()->mapToGlobal(QPointF(20, 20)), pixels,
                          angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view.viewport(), &event);
    };
    // Without a pixel delta the angle counts: -120 moves the bar down to 120. With both given, the
    // pixel delta of 30 wins, moving back to 90 rather than to 0.
    wheel({}, {0, -120});
    EXPECT_EQ(bar->value(), 120);
    wheel({0, 30}, {0, 120});
    EXPECT_EQ(bar->value(), 90);
    // Each of the two scrolls reports viewChanged.
    EXPECT_GE(changes.count(), 2);
}

TEST_F(ImageListView, DesktopDropsGiveTheirLocalPathsInOrder) {
    QSignalSpy drops(&view, &TImageListView::pathsDropped);
    auto* data = new QMimeData;
    // Only local-file addresses are passed on, in their given order: the http address is left out
    // and the folder path kept.
    data->setUrls({QUrl::fromLocalFile(QStringLiteral("/p/b.jpg")),
                   QUrl(QStringLiteral("http://x/y.jpg")),
                   QUrl::fromLocalFile(QStringLiteral("/p/folder"))});
    sendDrag<QDragEnterEvent>(data, {10, 10});
    sendDrag<QDropEvent>(data, {10, 10});
    ASSERT_EQ(drops.count(), 1);
    EXPECT_EQ(drops[0][0].toStringList(),
              (QStringList{QStringLiteral("/p/b.jpg"), QStringLiteral("/p/folder")}));
    // The events never took ownership of the data, so it is deleted here.
    delete data;
}

TEST_F(ImageListView, DraggingImagesMovesThemToTheRedLine) {
    fill(5);
    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::Select);
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
    // The drag data for rows 0 and 1 is owned here and shared by every event of this drag.
    std::unique_ptr<QMimeData> data(view.selectionDragData());

    // The right half of row 3 means after it, so the insertion row is 4 rather than 3.
    const QPoint target = cellPoint(3, true);
    sendDrag<QDragEnterEvent>(data.get(), cellPoint(0, false));
    sendDrag<QDragMoveEvent>(data.get(), target);
    EXPECT_EQ(view.insertionRow(target), 4);
    const QImage shown = view.viewport()->grab().toImage();
    const QRect cell = view.visualRect(model.index(4, 0));
    // While dragging, the marker is red at the left edge of row 4 at mid height but not near its
    // top.
    EXPECT_EQ(shown.pixelColor(cell.left(), cell.center().y()), QColor(Qt::red));
    EXPECT_NE(shown.pixelColor(cell.left(), cell.top() + 5), QColor(Qt::red));

    sendDrag<QDropEvent>(data.get(), target);
    // a and b land before e, the selection follows them to rows 2 and 3, and the marker is gone
    // after the drop.
    EXPECT_EQ(captions(), (QStringList{"c.jpg", "d.jpg", "a.jpg", "b.jpg", "e.jpg"}));
    EXPECT_EQ(view.selectedRows(), (QList<int>{2, 3}));
    const QImage after = view.viewport()->grab().toImage();
    EXPECT_NE(after.pixelColor(cell.left(), cell.center().y()), QColor(Qt::red));
}

TEST_F(ImageListView, DragsOfAnotherListAreNotTakenAsMoves) {
    fill(3);
    TImageListView other;
    view.selectRow(0);
    // Data from a different view is not a move for this one, so dropping it leaves the order
    // unchanged even with row 0 selected.
    std::unique_ptr<QMimeData> data(other.selectionDragData());
    sendDrag<QDragEnterEvent>(data.get(), cellPoint(2, true));
    sendDrag<QDropEvent>(data.get(), cellPoint(2, true));
    EXPECT_EQ(captions(), (QStringList{"a.jpg", "b.jpg", "c.jpg"}));
}
} // namespace
