/*
 * Drives the main window's preview mode. The toggle button switches the image list between its
 * grid and a strip under the preview pane, and selecting a row makes the preview draw that image
 * at its output size. ShowPreviewOf is the shared entry: it turns preview mode on only when the
 * pane is hidden, then waits until a picture has been drawn. The tests check the toggle's texts
 * and cell sizes, the splitter's limits on the strip, the output line and how it is cut, drops
 * onto the empty preview, the zoom of large outputs, the messages for unreadable files and the
 * watermark drawn over the picture.
 */
#include "mainwindow/MainForm.h"

#include "core/ui/ElidedLabel.h"
#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListPanel.h"
#include "imagelist/ui/ImageListView.h"
#include "preview/PreviewManager.h"
#include "preview/ui/PreviewController.h"
#include "preview/ui/PreviewView.h"
#include "templates/TemplateManager.h"
#include "templates/ui/TemplateController.h"

#include "MainFormSupport.h"
#include "support/TempHome.h"
#include "support/TestPrinters.h"

#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QMimeData>
#include <QSplitter>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
class PreviewMode : public TWindowTest {
protected:
    // The window is shown before any test runs, because several tests read widget sizes that only
    // exist once it is laid out; the three controls are looked up once here.
    void SetUp() override {
        TWindowTest::SetUp();
        Form->resize(1200, 800);
        Form->show();
        View = Control<TImageListView>("iem");
        Preview = Control<TPreviewView>("ievt");
        Toggle = Control<QToolButton>("btn_preview");
    }

    QString Photo(const QString& name, int width, int height) const {
        return SaveJpeg(Home.path() + QStringLiteral("/photos/") + name, width, height);
    }
    // Preview mode with the row selected, once its preview has been drawn.
    void ShowPreviewOf(int row) {
        // The toggle flips between modes, so it is clicked only when the pane is hidden; a click
        // in preview mode would go back to the grid.
        if (Form->findChild<QWidget*>(QStringLiteral("pl_preview"))->isHidden())
            Toggle->click();
        View->selectRow(row);
        // The wait lasts up to 10 seconds and prints the view's message to show why no picture
        // came. A failing ASSERT here returns from this helper only, not from the calling test.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !Preview->Picture().isNull(); }, 10000))
            << Preview->Message().toStdString();
    }
    QString OutputInfo() const { return Control<QLabel>("lbl_outputInfo")->text(); }

    TImageListView* View = nullptr;
    TPreviewView* Preview = nullptr;
    QToolButton* Toggle = nullptr;
};

TEST_F(PreviewMode, ToggleSwitchesBetweenTheGridAndThePreviewWithItsStrip) {
    QWidget* pane = Control<QWidget>("pl_preview");
    EXPECT_EQ(Preview->accessibleName(), QStringLiteral("Preview"));
    struct Mode {
        QString Caption, Hint;
        bool PaneShown, Strip;
        QAbstractItemView::SelectionMode Selection;
        QSize Cell;
    };
    // Index 0 is the grid shown at start and index 1 is preview mode. Taking click % 2 checks
    // grid, preview, then grid again after the second click.
    const Mode modes[] = {{QStringLiteral("Preview"), QStringLiteral("Show Preview Mode"), false,
                           false, QAbstractItemView::ExtendedSelection, QSize(118, 128)},
                          {QStringLiteral("Thumbnail"), QStringLiteral("Show Thumbnail Mode"), true,
                           true, QAbstractItemView::SingleSelection, QSize(80, 70)}};
    for (const int click : {0, 1, 2}) {
        SCOPED_TRACE(click);
        const Mode& mode = modes[click % 2];
        EXPECT_EQ(Toggle->text(), mode.Caption);
        EXPECT_EQ(Toggle->toolTip(), mode.Hint);
        EXPECT_EQ(Toggle->accessibleName(), mode.Caption);
        EXPECT_EQ(!pane->isHidden(), mode.PaneShown);
        EXPECT_EQ(View->stripMode(), mode.Strip);
        EXPECT_EQ(View->selectionMode(), mode.Selection);
        EXPECT_EQ(View->gridSize(), mode.Cell);
        Toggle->click();
    }
}

// The strip stays between a fifth and a half of the view area; its cells keep 70/105 of its
// height and 70/80 of their own height as width.
TEST_F(PreviewMode, SplitterKeepsTheStripWithinItsLimits) {
    // Preview mode first, so the list lies as a strip below the preview.
    Toggle->click();
    auto* splitter = Control<QSplitter>("FSpl_view");
    const int whole = Control<QWidget>("gp_view")->height();
    // Each move asks for a strip share outside the limits and expects it held. With a view area
    // 600 pixels high, asking for 0.9 gives a 300-pixel strip, and asking for 0.05 gives 120.
    const struct {
        const char* Name;
        double Asked;
        int Strip;
    } moves[] = {{"too high", 0.9, int(std::nearbyint(0.5 * whole))},
                 {"too low", 0.05, int(std::nearbyint(0.2 * whole))}};
    for (const auto& move : moves) {
        SCOPED_TRACE(move.Name);
        const int strip = int(move.Asked * whole);
        // The first size is what is left of the splitter for the preview pane.
        splitter->setSizes({splitter->height() - strip, strip});
        // setSizes does not go through the handle, so the splitter emits no move; the panel's
        // signal is emitted by hand to make the limits apply.
        Q_EMIT Control<TImageListPanel>("panel_imageList")->SplitterMoved();
        EXPECT_NEAR(splitter->sizes().value(1), move.Strip, 1);
        // Cells take 70/105 of the strip's height, and their width is 70/80 of the cell height: a
        // 300-pixel strip gives cells 200 high and 175 wide. The tolerance of 1 covers rounding.
        const int cellHeight = int(std::nearbyint(splitter->sizes().value(1) * 70.0 / 105));
        EXPECT_NEAR(View->gridSize().height(), cellHeight, 1);
        EXPECT_NEAR(View->gridSize().width(), std::nearbyint(View->gridSize().height() * 70.0 / 80),
                    1);
    }
}

TEST_F(PreviewMode, SelectedImageShowsAtTheOutputsSizeWithItsOutputLine) {
    Form->AddSelectedImages({Photo(QStringLiteral("wide.jpg"), 300, 200)});
    WaitForListWork(*Form);
    ShowPreviewOf(0);
    EXPECT_EQ(Preview->Picture().size(), QSize(300, 200));
    // A 300 x 200 output fits the view, so it is not zoomed and is drawn at one to one.
    EXPECT_FALSE(Form->Preview().Fited());
    EXPECT_EQ(Preview->PictureRect().size(), QSizeF(300, 200)) << "shown at the output's size";
    EXPECT_EQ(OutputInfo(),
              QStringLiteral("Output file name: wide.jpg | Output image size: 300 x 200 pixel"));

    // Turning the selected image turns its preview and the size on the line.
    Control<QToolButton>("btn_RotateRight")->click();
    // The preview is redrawn after the turn, so the test waits for the swapped size instead of
    // checking at once.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Preview->Picture().size() == QSize(200, 300); }));
    EXPECT_EQ(OutputInfo(),
              QStringLiteral("Output file name: wide.jpg | Output image size: 200 x 300 pixel"));
}

// At the window's starting size a long line loses its middle, never its ends; the tool tip
// holds it whole.
TEST_F(PreviewMode, LongOutputLineIsCutInTheMiddleWithTheWholeLineAsItsTip) {
    // At this size the label is narrower than the line with the long file name, which forces the
    // cut.
    Form->resize(1024, 720);
    Form->AddSelectedImages(
        {Photo(QStringLiteral("Wedding_ceremony_with_the_whole_family_003.jpg"), 300, 200)});
    WaitForListWork(*Form);
    ShowPreviewOf(0);
    auto* line = Control<TElidedLabel>("lbl_outputInfo");
    const QString whole = line->text();
    ASSERT_TRUE(whole.endsWith(QStringLiteral("300 x 200 pixel")));
    const QString shown = line->ShownText();
    EXPECT_NE(shown, whole);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Output file name: Wedding")))
        << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral(" pixel"))) << shown.toStdString();
    // U+2026, the ellipsis, stands where the middle was taken out.
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width());

    const QPoint at = line->rect().center();
    // A tool-tip help event at the label's centre makes it show its tip, and QToolTip::text then
    // returns what is shown. The tip is hidden again afterwards so it does not reach later tests.
    QHelpEvent help(QEvent::ToolTip, at, line->mapToGlobal(at));
    QApplication::sendEvent(line, &help);
    EXPECT_EQ(QToolTip::text(), whole);
    QToolTip::hideText();
}

// An empty list in preview mode shows the tip over the preview; pictures dropped there are
// added, and the first shows at once.
TEST_F(PreviewMode, EmptyListTipLiesOverThePreviewAndTakesDrops) {
    // With no images, preview mode puts the tip on the preview; after the toggle back it sits on
    // the list's viewport.
    Toggle->click();
    QWidget* tip = Control<QWidget>("panel_tip");
    EXPECT_FALSE(tip->isHidden());
    EXPECT_EQ(tip->parentWidget(), Preview);
    // Whole and inside the preview once the pane has its size.
    EXPECT_TRUE(QTest::qWaitFor([&] {
        // The pane gets its size after the click, so the tip's size and place are awaited instead
        // of being read at once.
        return tip->size() == tip->sizeHint() && Preview->rect().contains(tip->geometry());
    }));

    const QString photo = Photo(QStringLiteral("dropped.jpg"), 300, 200);
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(photo)});
    const QPointF middle = QRectF(Preview->rect()).center();
    // Accepting the enter event is what lets a real drag drop here; the test sends both events
    // straight to the preview.
    QDragEnterEvent enter(middle.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Preview, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Preview, &drop);
    // Adding the dropped file runs as list work, and the paths are read only after it has
    // finished.
    ASSERT_TRUE(WaitForListWork(*Form));
    EXPECT_EQ(Form->ImageList().paths(), QStringList{photo});
    EXPECT_TRUE(tip->isHidden());
    // The test selects no row; the first dropped image is previewed by itself.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !Preview->Picture().isNull(); }, 10000))
        << "shown without a click on its thumbnail";

    Toggle->click();
    EXPECT_EQ(tip->parentWidget(), View->viewport());
}

TEST_F(PreviewMode, LargeOutputIsZoomedToFitTheView) {
    Form->AddSelectedImages({Photo(QStringLiteral("large.jpg"), 3000, 2000)});
    WaitForListWork(*Form);
    ShowPreviewOf(0);
    EXPECT_TRUE(Form->Preview().Fited());
    // A 3000 x 2000 output does not fit, so it is zoomed and the kept picture keeps its 3:2 shape:
    // 2000 x 800 / 3000 is about 533.3, giving 533.
    EXPECT_EQ(Preview->Picture().size(), QSize(800, 533));
    const QRectF shown = Preview->PictureRect();
    EXPECT_LE(shown.width(), Preview->width());
    EXPECT_LE(shown.height(), Preview->height());
}

TEST_F(PreviewMode, UnreadableImageShowsItsReasonInsteadOfAPicture) {
    const QString photo = Photo(QStringLiteral("broken.jpg"), 40, 30);
    Form->AddSelectedImages({photo});
    WaitForListWork(*Form);
    // The file is overwritten after the list has read it, so the row stays while the file no
    // longer decodes.
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("no longer a picture");
    file.close();
    // A copy made from the file before it broke is dropped: the preview reads the file anew.
    Form->Preview().Cache().RemoveAllPreview();
    // These steps do not go through ShowPreviewOf, which would wait for a picture that never
    // comes.
    Toggle->click();
    View->selectRow(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return Preview->Message().startsWith(QStringLiteral("This image cannot")); },
        10000));
    EXPECT_TRUE(Preview->Picture().isNull());
    // With no picture there is no output line either.
    EXPECT_TRUE(OutputInfo().isEmpty());
}

// A truncated JPEG's decoder may repeat its complaint; the preview says each reason once.
TEST_F(PreviewMode, TruncatedImageStatesItsReasonOnce) {
    const QString photo = Photo(QStringLiteral("truncated.jpg"), 640, 480);
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Cutting the file to half its bytes leaves a JPEG whose data stops early.
    ASSERT_TRUE(file.resize(file.size() / 2));
    file.close();
    Form->AddSelectedImages({photo});
    WaitForListWork(*Form);
    // The cut file must still be listed, or there is nothing for the preview to try.
    ASSERT_EQ(View->model()->rowCount(), 1);
    Toggle->click();
    View->selectRow(0);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return Preview->Message().startsWith(QStringLiteral("This image cannot")); },
        10000))
        << Preview->Message().toStdString();
    const QStringList lines = Preview->Message().split(QLatin1Char('\n'));
    // At least two lines are required before duplicates are counted, so the check covers more than
    // a single line.
    ASSERT_GE(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_EQ(lines.count(line), 1) << Preview->Message().toStdString();
}

// The template's watermark is drawn over the preview, never into the picture kept for it.
TEST_F(PreviewMode, WatermarkIsDrawnOverThePicture) {
    // The mark's text is set to a colour the reddish count below picks up, with no edge, scale 90
    // and opacity 100, so that it covers much of the picture.
    TWatermarkInfo mark;
    mark.TwmInfo = TTextWatermarkInfo{};
    mark.TwmInfo->TextInfo.Text = {QStringLiteral("MARK")};
    mark.TwmInfo->TextInfo.FontColor = MakeGPColor(255, 255, 0, 0);
    mark.TwmInfo->TextInfo.EdgeEnable = false;
    mark.TwmInfo->Scale = 90;
    mark.TwmInfo->Opacity = 100;
    // The mark is saved as a template and applied after the image is in the list, so the preview
    // takes the watermark from the template.
    ASSERT_TRUE(Form->TemplateManager()->SaveTemplate(QStringLiteral("Red"), mark, nullptr).ok());
    Form->AddSelectedImages({Photo(QStringLiteral("grey.jpg"), 400, 300)});
    WaitForListWork(*Form);
    Form->Templates().ApplyTemplate(QStringLiteral("Red"));
    ShowPreviewOf(0);
    // Counts the pixels whose red is above 200 and whose green and blue are both below 60.
    const auto reddish = [](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                count += qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
            }
        return count;
    };
    // OriginBmp, the picture kept for the preview, must hold no such pixel: the mark is not drawn
    // into it.
    EXPECT_EQ(reddish(Form->Preview().OriginBmp()), 0);
    const QImage shown = Preview->grab(Preview->PictureRect().toRect()).toImage();
    // The grab of the shown area must be more than 2% reddish; for a 400 x 300 grab that is over
    // 2400 pixels.
    EXPECT_GT(reddish(shown), shown.width() * shown.height() / 50);
}
} // namespace
