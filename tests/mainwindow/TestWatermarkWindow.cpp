#include "WatermarkWindow.h"

#include "imagelist/UnitImageListModel.h"
#include "imagelist/ui/UnitImageListView.h"
#include "preview/UnitPreviewWatermark.h"
#include "preview/ui/UnitPreviewView.h"
#include "watermark/UnitTKoLayerManager.h"
#include "watermark/UnitTKoOutputWatermark.h"
#include "watermark/UnitTKoTextLayer.h"
#include "watermark/ui/UnitImageWatermarkTab.h"
#include "watermark/ui/UnitWatermarkPanel.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TempHome.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
TEST_F(WatermarkWindow, DragIntoTheBottomRightCornerPicksThatAnchor) {
    SwitchOnText();
    const TKoLayer* layer = Current();
    const QRectF area = Area();
    const QPointF from = layer->Axis();
    const QPointF travel(area.right() - (layer->X() + layer->Width()),
                         area.bottom() - (layer->Y() + layer->Height()));
    Drag(from, from + travel);
    EXPECT_TRUE(Control<QAbstractButton>("btn_twmBottomRight")->isChecked());
    EXPECT_LE(std::abs(Control<QSpinBox>("edt_twmAlignX")->value()), 1);
    EXPECT_LE(std::abs(Control<QSpinBox>("edt_twmAlignY")->value()), 1);
    ExpectOutputMatchesPreview();
}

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
    const QPointF handle = layer->Tracker().RotateNodeRect().center();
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

TEST_F(WatermarkWindow, CornerResizeRefitsTheTextAndKeepsTheBox) {
    SwitchOnText();
    const TKoLayer* layer = Current();
    const int em = static_cast<const TKoTextLayer*>(layer)->FontEm();
    const QPointF corner = layer->Tracker().NodePoint(tnSE);
    Mouse(QEvent::MouseButtonPress, corner, Qt::LeftButton);
    Mouse(QEvent::MouseMove, corner + QPointF(80, 40), Qt::LeftButton);
    const QSizeF dragged(Current()->Width(), Current()->Height());
    Mouse(QEvent::MouseButtonRelease, corner + QPointF(80, 40), Qt::NoButton);
    Settle();
    const auto* refitted = static_cast<const TKoTextLayer*>(Current());
    EXPECT_NE(refitted->FontEm(), em);
    EXPECT_NEAR(refitted->Width(), dragged.width(), 2);
    EXPECT_NEAR(refitted->Height(), dragged.height(), 2);
    ExpectOutputMatchesPreview();
}

TEST_F(WatermarkWindow, DeleteOnTheTextTabSwitchesTheTextOff) {
    SwitchOnText();
    View->setFocus();
    QTest::keyClick(View, Qt::Key_Delete);
    Settle();
    EXPECT_FALSE(Control<QCheckBox>("cb_twmAddText")->isChecked());
    EXPECT_EQ(Form->PreviewLayers().Count(), 0);
}

TEST_F(WatermarkWindow, BadPictureThenAGoodOneLeavesOneImageLayer) {
    const QString bad = Home.path() + QStringLiteral("/not-a-picture.png");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("no picture here");
    file.close();
    const QString good = SaveJpeg(Home.path() + QStringLiteral("/logo.jpg"), 120, 60);
    QStringList choices{bad, good};
    Form->WatermarkPanel().ImagePage()->SetChooser(
        [&] { return choices.isEmpty() ? QString() : choices.takeFirst(); });
    TModalAnswerer answerer({PressBox(QMessageBox::Ok)});
    Control<QCheckBox>("cb_iwmAddImage")->click();
    Settle();
    EXPECT_TRUE(answerer.Done());
    EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral(
                                    "Invalid image, please choose a vaild image and try again.")});
    EXPECT_EQ(Control<QLineEdit>("edt_iwmImage")->text(), good);
    ASSERT_EQ(Form->PreviewLayers().Count(), 1);
    EXPECT_EQ(Form->PreviewLayers().LayerObjectAt(0)->LayerType(), ltImage);
}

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
    Control<QCheckBox>("cb_twmShadow")->click();
    Control<QSpinBox>("edt_twmRotate")->setValue(20);
    Control<QSpinBox>("edt_twmOpacity")->setValue(60);
    if (GetParam().Tile) {
        Control<QComboBox>("cbb_twmWrapMode")->setCurrentIndex(1);
    } else {
        Control<QAbstractButton>(GetParam().Button)->click();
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
    caret.setPosition(6);
    text->setTextCursor(caret);
    Control<QAction>("mni_Copyright")->trigger();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("first\n\u00a9second"));
    EXPECT_EQ(text->textCursor().position(), 7);
}

TEST_F(WatermarkWindow, WildcardMenuHasTheRenameItemsAndTheSymbolsThird) {
    const QList<QAction*> items = Control<QMenu>("skpm_twm")->actions();
    ASSERT_EQ(items.size(), 27);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Original Name"));
    EXPECT_EQ(items[1]->text(), QStringLiteral("Counter"));
    ASSERT_NE(items[2]->menu(), nullptr);
    EXPECT_EQ(items[2]->text(), QStringLiteral("Special Symbol"));
    EXPECT_TRUE(items[3]->isSeparator());
    EXPECT_EQ(items[4]->text(), QStringLiteral("Date(MM-DD-YY)"));
    EXPECT_EQ(items.last()->text(), QStringLiteral("Destionation Image Height"));
    items[0]->trigger();
    EXPECT_TRUE(Control<QPlainTextEdit>("edt_twmText")
                    ->toPlainText()
                    .contains(QStringLiteral("{Original_Name}")));
}

// Every operable control of both tabs can be found by the words of its caption.
TEST_F(WatermarkWindow, ControlsCarryTheirCaptionsAsNames) {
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
