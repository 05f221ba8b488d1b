/*
 * Tests of the watermark window that work its real controls (clicks, key presses, drags and hovers
 * on the preview, context menus) and then check the controls, the layers of the preview and,
 * through the fixture's ExpectOutputMatchesPreview, the converted picture. Most tests first switch
 * on the text watermark and act on Current(), its layer on the preview, calling Settle() after an
 * action before reading the result. Each parameterised suite pairs a plain case struct with a
 * PrintTo that prints only its Name, and names its instances by that Name, so a failing case is
 * reported by a readable name. The last test builds a lone TTextWatermarkTab with no window, to
 * check how a font family is gathered.
 */
#include "WatermarkWindow.h"

#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListView.h"
#include "preview/PreviewWatermark.h"
#include "preview/ui/PreviewView.h"
#include "watermark/LayerManager.h"
#include "watermark/OutputWatermark.h"
#include "watermark/TextLayer.h"
#include "watermark/ui/ImageWatermarkTab.h"
#include "watermark/ui/RotateCursor.h"
#include "watermark/ui/TextWatermarkTab.h"
#include "watermark/ui/WatermarkPanel.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TempHome.h"
#include "watermark/FontFixtures.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTransform>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
TEST_F(WatermarkWindow, DragIntoTheBottomRightCornerPicksThatAnchor) {
    SwitchOnText();
    const TKoLayer* layer = Current();
    const QRectF area = Area();
    const QPointF from = layer->Axis();
    // The distance from the layer's bottom-right corner to the area's bottom-right corner; for
    // example, an area right edge of 600 and a layer at X 400 with width 120 give 80 across.
    // Dragging the axis by this distance carries the whole box, so its far corner ends on the
    // area's corner and the offsets should come out as 0, or within 1 for rounding.
    const QPointF travel(area.right() - (layer->X() + layer->Width()),
                         area.bottom() - (layer->Y() + layer->Height()));
    Drag(from, from + travel);
    EXPECT_TRUE(Control<QAbstractButton>("btn_twmBottomRight")->isChecked());
    EXPECT_LE(std::abs(Control<QSpinBox>("edt_twmAlignX")->value()), 1);
    EXPECT_LE(std::abs(Control<QSpinBox>("edt_twmAlignY")->value()), 1);
    ExpectOutputMatchesPreview();
}

// Direction is a unit vector from the layer's axis, and the handle is dropped 100 pixels along it;
// Degrees is the value the Rotate box must then show. The cases show the angle is measured
// clockwise from straight up: right 90, below 180, above 0.
struct RotateCase {
    const char* Name;
    QPointF Direction;
    int Degrees;
};

void PrintTo(const RotateCase& c, std::ostream* os) {
    *os << c.Name;
}

class RotationHandle : public WatermarkWindow, public testing::WithParamInterface<RotateCase> {};

TEST_P(RotationHandle, TurnsTowardsTheCursor) {
    SwitchOnText();
    const TKoLayer* layer = Current();
    // The round rotation handle is grabbed at the centre of its rectangle, not at a corner node.
    const QPointF handle = layer->Tracker().RotateNodeRect(*layer).center();
    Drag(handle, layer->Axis() + GetParam().Direction * 100);
    EXPECT_EQ(Control<QSpinBox>("edt_twmRotate")->value(), GetParam().Degrees);
    ExpectOutputMatchesPreview();
}

INSTANTIATE_TEST_SUITE_P(Pivot, RotationHandle,
                         testing::Values(RotateCase{"Right", {1, 0}, 90},
                                         RotateCase{"Below", {0, 1}, 180},
                                         RotateCase{"Above", {0, -1}, 0}),
                         [](const testing::TestParamInfo<RotateCase>& info) {
                             return info.param.Name;
                         });

// The size is read after the move but before the release, so the comparison tells whether the box
// stays as dragged once the text is refitted on release. A changed FontEm proves the text was
// refitted and not simply stretched.
TEST_F(WatermarkWindow, CornerResizeRefitsTheTextAndKeepsTheBox) {
    SwitchOnText();
    const TKoLayer* layer = Current();
    const int em = static_cast<const TKoTextLayer*>(layer)->FontEm();
    const QPointF corner = layer->Tracker().NodePoint(*layer, tnSE);
    Mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton);
    Mouse(QEvent::MouseMove, corner + QPointF(80, 40), Qt::LeftButton);
    // Read while the button is still down: this is the box the user sees at the moment of release.
    const QSizeF dragged(Current()->Width(), Current()->Height());
    Mouse(QEvent::MouseButtonRelease, corner + QPointF(80, 40), Qt::NoButton);
    Settle();
    const auto* refitted = static_cast<const TKoTextLayer*>(Current());
    EXPECT_NE(refitted->FontEm(), em);
    EXPECT_NEAR(refitted->Width(), dragged.width(), 2);
    EXPECT_NEAR(refitted->Height(), dragged.height(), 2);
    ExpectOutputMatchesPreview();
}

// With the view focused, Delete switches the text watermark off entirely: the check box clears and
// no layer is left on the preview.
TEST_F(WatermarkWindow, DeleteOnTheTextTabSwitchesTheTextOff) {
    SwitchOnText();
    View->setFocus();
    QTest::keyClick(View, Qt::Key_Delete);
    Settle();
    EXPECT_FALSE(Control<QCheckBox>("cb_twmAddText")->isChecked());
    EXPECT_EQ(Form->Preview().Layers().Count(), 0);
}

// Focus is the object name of the control given the focus; TextStaysOn is the expected state of
// the Add Text box after the key; PhotosLeft is the expected list count, 1 while the photograph
// survives and 0 once the list removed it.
struct DeleteKeyCase {
    const char* Name;
    const char* Focus; // the control that has the focus
    bool TextStaysOn;
    int PhotosLeft;
};

void PrintTo(const DeleteKeyCase& c, std::ostream* os) {
    *os << c.Name;
}

class DeleteKey : public WatermarkWindow, public testing::WithParamInterface<DeleteKeyCase> {};

// Delete acts on what has the focus: on the preview it switches the watermark off, in the list
// it removes the photograph, and elsewhere it removes nothing.
TEST_P(DeleteKey, ActsOnTheFocusedControlOnly) {
    SwitchOnText();
    // Shortcuts of the window only fire in the active window.
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    auto* focus = Control<QWidget>(GetParam().Focus);
    focus->setFocus();
    // Checked so that a case whose control cannot take the focus fails here instead of passing for
    // the wrong reason.
    ASSERT_TRUE(focus->hasFocus());
    QTest::keyClick(focus, Qt::Key_Delete);
    Settle();
    EXPECT_EQ(Control<QCheckBox>("cb_twmAddText")->isChecked(), GetParam().TextStaysOn);
    EXPECT_EQ(Form->ImageList().count(), GetParam().PhotosLeft);
}

INSTANTIATE_TEST_SUITE_P(Focus, DeleteKey,
                         testing::Values(DeleteKeyCase{"Preview", "ievt", false, 1},
                                         DeleteKeyCase{"SwitchOfTheTab", "cb_twmAddText", true, 1},
                                         DeleteKeyCase{"List", "iem", true, 0}),
                         [](const testing::TestParamInfo<DeleteKeyCase>& info) {
                             return info.param.Name;
                         });

// Emptied by the user, the text box stays empty while it is typed in (the record says "Text"
// meanwhile); left empty, it shows "Text" again.
TEST_F(WatermarkWindow, EmptiedTextBoxStaysEmptyUntilItIsLeft) {
    SwitchOnText();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    auto* box = Control<QPlainTextEdit>("edt_twmText");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    Settle();
    EXPECT_EQ(box->toPlainText(), QString());
    // While the box is empty, the gathered record falls back to "Text"; the next check makes sure
    // gathering does not write that back into the box.
    EXPECT_EQ(Form->GatherWatermarkInfo(true)->TwmInfo->TextInfo.Text,
              QStringList{QStringLiteral("Text")});
    EXPECT_EQ(box->toPlainText(), QString());
    QTest::keyClicks(box, QStringLiteral("J"));
    Settle();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("J"));

    // Emptied again and then left: only losing the focus puts "Text" back into the box.
    QTest::keyClick(box, Qt::Key_Backspace);
    View->setFocus();
    EXPECT_EQ(box->toPlainText(), QStringLiteral("Text"));
}

// The picture of an image watermark is first looked for in the program's images folder,
// which is made for it.
TEST_F(WatermarkWindow, PictureDialogOpensInTheProgramsImagesFolder) {
    // The folder must not exist beforehand, so the final isDir check shows that opening the dialog
    // created it.
    const QString images = ProgramDataFolder(Home) + QStringLiteral("images");
    ASSERT_FALSE(QFileInfo::exists(images));
    QString startedIn;
    // The answer records the folder the dialog opened in and rejects it, so no picture is chosen
    // and no layer is made.
    TModalAnswerer answerer({[&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        startedIn = dialog->directory().absolutePath();
        dialog->reject();
    }});
    Form->WatermarkPanel().setCurrentIndex(TWatermarkPanel::ImageTab);
    Control<QCheckBox>("cb_iwmAddImage")->click();
    ASSERT_TRUE(WaitFor([&] { return answerer.Done(); }));
    EXPECT_EQ(startedIn, images);
    EXPECT_TRUE(QFileInfo(images).isDir());
}

// A watermark dragged to the top of the view keeps its rotation handle inside the view, where
// it can be grabbed.
TEST_F(WatermarkWindow, RotationHandleOfAWatermarkAtTheTopStaysInTheView) {
    SwitchOnText();
    // Moves the layer up by its Y less 2, so its top lands about 2 pixels from the top of the
    // view, where a handle drawn above the box could fall outside.
    Drag(Current()->Axis(), Current()->Axis() - QPointF(0, Current()->Y() - 2));
    const TKoLayer* layer = Current();
    ASSERT_LT(layer->Y(), 10);
    const QRectF handle = layer->Tracker().RotateNodeRect(*layer);
    EXPECT_TRUE(QRectF(View->rect()).contains(handle)) << handle.y();
    // Dragging the handle to the right of the axis must give 90, as in the RotationHandle case
    // "Right", which proves the handle can still be grabbed here.
    Drag(handle.center(), layer->Axis() + QPointF(100, 0));
    EXPECT_EQ(Control<QSpinBox>("edt_twmRotate")->value(), 90);
}

TEST_F(WatermarkWindow, BadPictureThenAGoodOneLeavesOneImageLayer) {
    const QString bad = Home.path() + QStringLiteral("/not-a-picture.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture here");
    file.close();
    const QString good = SaveJpeg(Home.path() + QStringLiteral("/logo.jpg"), 120, 60);
    QStringList choices{bad, good};
    // The chooser hands out the bad file, then the good one, then an empty string, so a second
    // prompt after the error message gets the good file.
    Form->WatermarkPanel().ImagePage()->SetChooser(
        [&] { return choices.isEmpty() ? QString() : choices.takeFirst(); });
    // The answer presses OK on the one message box; its text is compared word for word below.
    TModalAnswerer answerer({PressBox(QMessageBox::Ok)});
    Control<QCheckBox>("cb_iwmAddImage")->click();
    Settle();
    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral(
                                    "Invalid image, please choose a vaild image and try again.")});
    EXPECT_EQ(Control<QLineEdit>("edt_iwmImage")->text(), good);
    // Only the good picture leaves a layer; the failed pick adds none.
    ASSERT_EQ(Form->Preview().Layers().Count(), 1);
    EXPECT_EQ(Form->Preview().Layers().LayerObjectAt(0)->LayerType(), ltImage);
}

// Button is the anchor's object name, and it is empty and unused when Tile is set.
struct AnchorCase {
    const char* Name;
    const char* Button;
    bool Tile;
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << c.Name;
}

class WhatYouSeeIsWhatYouGetInTheWindow : public WatermarkWindow,
                                          public testing::WithParamInterface<AnchorCase> {};

// The text watermark with a shadow, turned and translucent, placed by each anchor with an
// offset, or tiled: the box on the preview is the converted picture's box scaled down.
TEST_P(WhatYouSeeIsWhatYouGetInTheWindow, PreviewBoxIsTheConvertedBox) {
    SwitchOnText();
    // Shadow, a 20 degree turn and 60 percent opacity are set for every case, so each anchor is
    // checked with all three together.
    Control<QCheckBox>("cb_twmShadow")->click();
    Control<QSpinBox>("edt_twmRotate")->setValue(20);
    Control<QSpinBox>("edt_twmOpacity")->setValue(60);
    if (GetParam().Tile) {
        Control<QComboBox>("cbb_twmWrapMode")->setCurrentIndex(1);
    } else {
        Control<QAbstractButton>(GetParam().Button)->click();
        // The same offsets, -7 across and 4 down, are applied to every anchor.
        Control<QSpinBox>("edt_twmAlignX")->setValue(-7);
        Control<QSpinBox>("edt_twmAlignY")->setValue(4);
    }
    Settle();
    ExpectOutputMatchesPreview();
}

INSTANTIATE_TEST_SUITE_P(Anchor, WhatYouSeeIsWhatYouGetInTheWindow,
                         testing::Values(AnchorCase{"TopLeft", "btn_twmTopLeft", false},
                                         AnchorCase{"TopCenter", "btn_twmTopCenter", false},
                                         AnchorCase{"TopRight", "btn_twmTopRight", false},
                                         AnchorCase{"CenterLeft", "btn_twmCenterLeft", false},
                                         AnchorCase{"Center", "btn_twmCenter", false},
                                         AnchorCase{"CenterRight", "btn_twmCenterRight", false},
                                         AnchorCase{"BottomLeft", "btn_twmBottomLeft", false},
                                         AnchorCase{"BottomCenter", "btn_twmBottomCenter", false},
                                         AnchorCase{"BottomRight", "btn_twmBottomRight", false},
                                         AnchorCase{"Tile", "", true}),
                         [](const testing::TestParamInfo<AnchorCase>& info) {
                             return info.param.Name;
                         });

TEST_F(WatermarkWindow, SpecialSymbolLandsAtTheCaret) {
    SwitchOnText();
    auto* text = Control<QPlainTextEdit>("edt_twmText");
    text->setPlainText(QStringLiteral("first\nsecond"));
    QTextCursor caret = text->textCursor();
    // "first\n" is six characters, so position 6 is the start of "second"; the symbol goes in
    // there and the caret moves to 7, just past it.
    caret.setPosition(6);
    text->setTextCursor(caret);
    Control<QAction>("mni_Copyright")->trigger();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("first\n\u00a9second"));
    EXPECT_EQ(text->textCursor().position(), 7);
}

TEST_F(WatermarkWindow, WildcardMenuHasTheRenameItemsAndTheSymbolsThird) {
    const QList<QAction*> items = Control<QMenu>("skpm_twm")->actions();
    // 27 entries: the rename items, the Special Symbol submenu third, a separator at index 3, then
    // the date and other items up to the last one checked.
    ASSERT_EQ(items.size(), 27);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Original Name"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Counter"));
    ASSERT_NE(items[2]->menu(), nullptr);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Special Symbol"));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4]->text(), QStringLiteral("Date(MM-DD-YY)"));
    EXPECT_EQ(items.last()->text(), QStringLiteral("Destionation Image Height"));
    // The first item inserts its placeholder "{Original_Name}" into the text box.
    items[0]->trigger();
    EXPECT_TRUE(Control<QPlainTextEdit>("edt_twmText")
                    ->toPlainText()
                    .contains(QStringLiteral("{Original_Name}")));
}

// Every operable control of both tabs can be found by the words of its caption.
TEST_F(WatermarkWindow, ControlsCarryTheirCaptionsAsNames) {
    // Object names paired with the accessible names they must carry, one or more from each kind of
    // control on both tabs.
    const struct {
        const char* Object;
        const char* Name;
    } controls[] = {{"cb_twmAddText", "Add Text"},
                    {"cb_iwmAddImage", "Add Image"},
                    {"btn_iwmBrowse", "Browse.."},
                    {"edt_twmText", "Text"},
                    {"tkb_twmOpacity", "Opacity"},
                    {"edt_twmOpacity", "Opacity"},
                    {"tkb_iwmRotate", "Rotate"},
                    {"edt_iwmRotate", "Rotate"},
                    {"tkb_twmScale", "Scale"},
                    {"edt_iwmGap", "Gap"},
                    {"edt_twmAlignX", "Offset X"},
                    {"edt_iwmAlignY", "Offset Y"},
                    {"cbb_twmFont", "Font"},
                    {"tkb_twmThickness", "Thickness"},
                    {"btn_twmBottomRight", "Bottom Right"},
                    {"cbb_iwmWrapMode", "Wrap Mode"}};
    for (const auto& control : controls) {
        SCOPED_TRACE(control.Object);
        EXPECT_EQ(Control<QWidget>(control.Object)->accessibleName(), QLatin1String(control.Name));
    }
}
} // namespace

namespace {
// Each press moves the box by a pixel, which stays where it was put; the offsets follow, so
// that the watermark placed anew from the tab lands within half a percent of it.
TEST_F(WatermarkWindow, ArrowKeysNudgeTheWatermarkAndTheOffsetsFollow) {
    SwitchOnText();
    View->setFocus();
    // The running position the layer must reach after each group of presses.
    QPointF expected(Current()->X(), Current()->Y());
    const struct {
        Qt::Key Key;
        int Presses;
        QPointF Step;
    } nudges[] = {{Qt::Key_Right, 12, {1, 0}},
                  {Qt::Key_Down, 9, {0, 1}},
                  {Qt::Key_Left, 3, {-1, 0}},
                  {Qt::Key_Up, 2, {0, -1}}};
    // Net movement is 12 - 3 = 9 pixels right and 9 - 2 = 7 down; after each group of presses the
    // position must match exactly, one pixel for each press.
    for (const auto& nudge : nudges) {
        for (int i = 0; i < nudge.Presses; ++i)
            QTest::keyClick(View, nudge.Key);
        Settle();
        expected += nudge.Step * nudge.Presses;
        EXPECT_FLOAT_EQ(Current()->X(), expected.x()) << nudge.Key;
        EXPECT_FLOAT_EQ(Current()->Y(), expected.y()) << nudge.Key;
    }
    // The nudges change only the offsets; the anchor stays Center.
    EXPECT_TRUE(Control<QAbstractButton>("btn_twmCenter")->isChecked());
    // The offset is the movement as a percentage of the rounded area size; for example, 9 pixels
    // on an area 600 wide give 900 / 600 = 1.5, which lround makes 2.
    EXPECT_EQ(Control<QSpinBox>("edt_twmAlignX")->value(),
              std::lround(9 * 100 / std::round(Area().width())));
    EXPECT_EQ(Control<QSpinBox>("edt_twmAlignY")->value(),
              std::lround(7 * 100 / std::round(Area().height())));
    // Placing the layer anew from the tab's values must land within half a percent of the area
    // plus a pixel; for an area 600 wide that is 600 / 200 + 1 = 4 pixels.
    Form->PreviewChange();
    Settle();
    EXPECT_NEAR(Current()->X(), expected.x(), Area().width() / 200 + 1);
    EXPECT_NEAR(Current()->Y(), expected.y(), Area().height() / 200 + 1);
}

// SelectFrom and SelectTo are caret positions; Item is the menu entry to trigger; Text and
// Clipboard are what the box and the clipboard must hold afterwards.
struct EditMenuCase {
    const char* Name;
    int SelectFrom, SelectTo; // caret positions; equal: nothing selected
    const char* Item;
    const char* Text;
    const char* Clipboard;
};

void PrintTo(const EditMenuCase& c, std::ostream* os) {
    *os << c.Name;
}

class TextBoxMenu : public WatermarkWindow, public testing::WithParamInterface<EditMenuCase> {};

// The text box's own menu: cut and copy only with a selection, paste from the clipboard.
TEST_P(TextBoxMenu, ActsOnTheSelectionThroughTheClipboard) {
    const EditMenuCase& c = GetParam();
    SwitchOnText();
    auto* text = Control<QPlainTextEdit>("edt_twmText");
    text->setPlainText(QStringLiteral("first\nsecond"));
    // The clipboard starts as "pasted", so paste cases have a source and cut or copy cases show
    // that they replaced it.
    QApplication::clipboard()->setText(QStringLiteral("pasted"));
    QTextCursor caret = text->textCursor();
    caret.setPosition(c.SelectFrom);
    caret.setPosition(c.SelectTo, QTextCursor::KeepAnchor);
    text->setTextCursor(caret);
    QStringList items;
    QList<bool> enabled;
    // Queued to run while the menu raised by the event below is open: it records each item's text
    // and enabled state, triggers the item the case names, and closes the menu so control comes
    // back to the test.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->objectName(), QStringLiteral("skpm_edit"));
        for (QAction* item : menu->actions()) {
            items << item->text();
            enabled << item->isEnabled();
            if (item->text() == QLatin1String(c.Item))
                item->trigger();
        }
        menu->close();
    });
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(5, 5),
                              text->viewport()->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(text->viewport(), &request);
    const bool selected = c.SelectFrom != c.SelectTo;
    EXPECT_EQ(items, (QStringList{QStringLiteral("Cut(&T)"), QStringLiteral("Copy(&C)"),
                                  QStringLiteral("Paste(&P)")}));
    // Cut and Copy are enabled only with a selection; Paste always is.
    EXPECT_EQ(enabled, (QList<bool>{selected, selected, true}));
    EXPECT_EQ(text->toPlainText(), QString::fromUtf8(c.Text));
    EXPECT_EQ(QApplication::clipboard()->text(), QString::fromUtf8(c.Clipboard));
}

INSTANTIATE_TEST_SUITE_P(
    Items, TextBoxMenu,
    testing::Values(
        EditMenuCase{"Cut", 0, 5, "Cut(&T)", "\nsecond", "first"},
        EditMenuCase{"Copy", 6, 12, "Copy(&C)", "first\nsecond", "second"},
        EditMenuCase{"PasteAtTheCaret", 6, 6, "Paste(&P)", "first\npastedsecond", "pasted"},
        EditMenuCase{"PasteOverTheSelection", 0, 5, "Paste(&P)", "pasted\nsecond", "pasted"}),
    [](const testing::TestParamInfo<EditMenuCase>& info) { return info.param.Name; });

// Node is the handle to hover over; with tnNone the pointer goes to the axis, or near the area's
// top-left when Outside. Rotate turns the layer first, and Shape is the cursor expected.
struct HoverCase {
    const char* Name;
    TTrackerNode Node; // tnNone: the centre of the box, or well outside it when Outside
    bool Outside;
    int Rotate;
    Qt::CursorShape Shape;
};

void PrintTo(const HoverCase& c, std::ostream* os) {
    *os << c.Name;
}

class HoverCursor : public WatermarkWindow, public testing::WithParamInterface<HoverCase> {};

// The cursor tells what a press would do: move, resize along the handle, turn, or nothing.
TEST_P(HoverCursor, ShowsWhatAPressWouldDo) {
    const HoverCase& c = GetParam();
    SwitchOnText();
    Control<QSpinBox>("edt_twmRotate")->setValue(c.Rotate);
    Settle();
    const TKoLayer* layer = Current();
    // Rotation about the layer's axis by its angle; the node positions are mapped through it to
    // where the turned handles are drawn on the preview.
    QTransform turn;
    turn.translate(layer->Axis().x(), layer->Axis().y());
    turn.rotate(layer->Rotate());
    turn.translate(-layer->Axis().x(), -layer->Axis().y());
    QPointF at = layer->Axis();
    if (c.Outside)
        at = Area().topLeft() + QPointF(2, 2);
    else if (c.Node == tnRotate)
        at = turn.map(layer->Tracker().RotateNodeRect(*layer).center());
    else if (c.Node != tnNone)
        at = turn.map(layer->Tracker().NodePoint(*layer, c.Node));
    Mouse(QEvent::MouseMove, at, Qt::NoButton);
    EXPECT_EQ(View->cursor().shape(), c.Shape);
    // A bitmap cursor is also compared pixel for pixel with RotateCursor(), so any other bitmap
    // cursor would fail.
    if (c.Shape == Qt::BitmapCursor) {
        EXPECT_EQ(View->cursor().pixmap().toImage(), RotateCursor().pixmap().toImage());
    }
}

// The turned cases show the cursor follows the handle's turned direction: the right handle at 90
// degrees and the top-left one at 45 degrees both show the vertical resize cursor.
INSTANTIATE_TEST_SUITE_P(
    Place, HoverCursor,
    testing::Values(HoverCase{"Body", tnNone, false, 0, Qt::SizeAllCursor},
                    HoverCase{"Outside", tnNone, true, 0, Qt::ArrowCursor},
                    HoverCase{"TopLeft", tnNW, false, 0, Qt::SizeFDiagCursor},
                    HoverCase{"Top", tnNC, false, 0, Qt::SizeVerCursor},
                    HoverCase{"TopRight", tnNE, false, 0, Qt::SizeBDiagCursor},
                    HoverCase{"Left", tnCW, false, 0, Qt::SizeHorCursor},
                    HoverCase{"Right", tnCE, false, 0, Qt::SizeHorCursor},
                    HoverCase{"BottomLeft", tnSW, false, 0, Qt::SizeBDiagCursor},
                    HoverCase{"Bottom", tnSC, false, 0, Qt::SizeVerCursor},
                    HoverCase{"BottomRight", tnSE, false, 0, Qt::SizeFDiagCursor},
                    HoverCase{"RightTurnedAQuarter", tnCE, false, 90, Qt::SizeVerCursor},
                    HoverCase{"TopLeftTurnedAnEighth", tnNW, false, 45, Qt::SizeVerCursor},
                    HoverCase{"RoundHandle", tnRotate, false, 0, Qt::BitmapCursor},
                    HoverCase{"RoundHandleTurned", tnRotate, false, 120, Qt::BitmapCursor}),
    [](const testing::TestParamInfo<HoverCase>& info) { return info.param.Name; });

// Every control a user can operate on either tab carries a name for assistive technology.
TEST_F(WatermarkWindow, EveryControlOfBothTabsHasAName) {
    int checked = 0;
    for (QWidget* control : Form->WatermarkPanel().findChildren<QWidget*>()) {
        const bool operable =
            qobject_cast<QAbstractButton*>(control) || qobject_cast<QAbstractSpinBox*>(control) ||
            (qobject_cast<QAbstractSlider*>(control) && !qobject_cast<QScrollBar*>(control)) ||
            qobject_cast<QComboBox*>(control) || qobject_cast<QPlainTextEdit*>(control) ||
            qobject_cast<QLineEdit*>(control);
        // The editors inside number boxes and lists speak through their owner, as the scroll
        // bars do through their box.
        QWidget* owner = control->parentWidget();
        // A control that cannot be operated, or one that sits directly inside a number box or a
        // list box, is skipped.
        if (!operable || qobject_cast<QAbstractSpinBox*>(owner) || qobject_cast<QComboBox*>(owner))
            continue;
        ++checked;
        EXPECT_FALSE(control->accessibleName().isEmpty())
            << control->objectName().toStdString() << " " << control->metaObject()->className();
    }
    // More than 60 controls must have been checked, so the loop cannot pass by finding almost
    // nothing.
    EXPECT_GT(checked, 60);
}
} // namespace

namespace {
// A control with a caption beside it is named by the caption's words; a slider by the caption
// of the number box it mirrors.
TEST_F(WatermarkWindow, LabelledControlsAreNamedByTheirLabels) {
    int labelled = 0;
    for (const QLabel* label : Form->WatermarkPanel().findChildren<QLabel*>()) {
        if (!label->buddy())
            continue;
        ++labelled;
        // The mnemonic '&' and a trailing colon are dropped from the caption; for example,
        // "&Opacity:" must name its control "Opacity".
        QString caption = label->text().remove(QLatin1Char('&'));
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        EXPECT_EQ(label->buddy()->accessibleName(), caption)
            << label->buddy()->objectName().toStdString();
    }
    // More than 15 labels with a buddy must have been seen, so the check cannot pass on an empty
    // panel.
    EXPECT_GT(labelled, 15);
    for (const QSlider* slider : Form->WatermarkPanel().findChildren<QSlider*>()) {
        // The mirrored number box is the first spin box found under the slider's parent; a slider
        // with none fails the test.
        const auto* box = slider->parentWidget()->findChild<QSpinBox*>();
        ASSERT_NE(box, nullptr) << slider->objectName().toStdString();
        EXPECT_EQ(slider->accessibleName(), box->accessibleName())
            << slider->objectName().toStdString();
    }
}
} // namespace

namespace {
// A family without a regular face is gathered in a style it has, with the lines asked for.
TEST(TextWatermarkTab, FamilyWithoutARegularFaceIsGatheredInAStyleItHas) {
    const QString family = FamilyWithoutRegularFace();
    // The test is skipped when FamilyWithoutRegularFace finds no such family on this system.
    if (family.isEmpty())
        GTEST_SKIP() << "no family without a regular face";
    // Made after the family is known, so that the font list holds it.
    TTextWatermarkTab tab;
    ChildNamed<QCheckBox>(&tab, "cb_twmAddText")->click();
    auto* font = ChildNamed<QFontComboBox>(&tab, "cbb_twmFont");
    font->setCurrentFont(QFont(family));
    ASSERT_EQ(font->currentFont().family(), family);
    // The gathered style must be nonzero and one of the faces the family has.
    const int style = tab.GatherTextInfo().FontStyle;
    EXPECT_NE(style, 0);
    EXPECT_TRUE(FontFaces(family).contains(style));
    ChildNamed<QToolButton>(&tab, "btn_twmU")->click();
    // Underline is added to the same style: the face stays and fsUnderline is set on top of it.
    EXPECT_EQ(tab.GatherTextInfo().FontStyle, style | fsUnderline);
}
} // namespace
