#include "mainwindow/UnitMainForm.h"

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
constexpr int PhotoWidth = 800;
constexpr int PhotoHeight = 600;

// The window with one photograph in the preview and the watermark page shown.
class WatermarkWindow : public testing::Test {
protected:
    void SetUp() override {
        WriteQuietConfig(Home);
        Form = std::make_unique<TMainForm>(BuiltProgramFolder());
        Form->resize(1100, 760);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Form->AddSelectedImages(
            {SaveJpeg(Home.path() + QStringLiteral("/photos/a.jpg"), PhotoWidth, PhotoHeight)});
        auto* list = Named<TImageListView>(Form.get(), "iem");
        list->selectionModel()->setCurrentIndex(Form->ImageList().index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
        Named<QToolButton>(Form.get(), "btn_preview")->click();
        ASSERT_TRUE(WaitFor([&] { return !Form->OriginBmp().isNull(); }, 20000));
        Named<QStackedWidget>(Form.get(), "pgcl_Common")
            ->setCurrentWidget(Named<QWidget>(Form.get(), "pg_Watermark"));
        View = Named<TPreviewView>(Form.get(), "ievt");
    }

    template <typename T> T* Control(const char* name) const { return Named<T>(Form.get(), name); }

    void SwitchOnText() {
        Form->WatermarkPanel().setCurrentIndex(TWatermarkPanel::TextTab);
        Control<QCheckBox>("cb_twmAddText")->click();
        Settle();
        ASSERT_NE(Current(), nullptr);
    }
    // The deferred redraw of the preview has run.
    static void Settle() { QTest::qWait(50); }
    TKoLayer* Current() const {
        TKoLayerObject* object = Form->PreviewLayers().CurrentLayerObject();
        return object ? object->Layer() : nullptr;
    }
    QRectF Area() const { return PreviewContentArea(View->PictureRect(), Form->BlankScale()); }

    void Mouse(QEvent::Type type, QPointF at, Qt::MouseButtons buttons) const {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, View->mapToGlobal(at), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(View, &event);
    }
    // A drag in a few steps, as a hand moves; the mouse is let go at the end.
    void Drag(QPointF from, QPointF to) const {
        Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        constexpr int Steps = 4;
        for (int i = 1; i <= Steps; ++i)
            Mouse(QEvent::MouseMove, from + (to - from) * i / Steps, Qt::LeftButton);
        Mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
        Settle();
    }

    // The box of the current layer in fractions of the content area, on the preview and on the
    // converted picture (the photograph's own size).
    void ExpectOutputMatchesPreview() const {
        const TKoLayer* shown = Current();
        ASSERT_NE(shown, nullptr);
        const QRectF area = Area();
        TKoOutputWatermark output;
        output.CreateWatermarkLayers(*Form->GatherWatermarkInfo(false), Logo);
        const TKoLayerManager placed = output.PlaceLayers({PhotoWidth, PhotoHeight}, {0, 0}, 0);
        const TKoLayer* converted =
            placed.LayerObjectAt(Form->PreviewLayers().CurrentLayer())->Layer();
        const auto fraction = [](double v, double whole) { return v / whole; };
        constexpr double Near = 0.01;
        ASSERT_EQ(shown->WrapMode(), converted->WrapMode());
        // Tiles are laid from the picture's corner; only a manual box has a place of its own.
        if (shown->WrapMode() == wmManual) {
            EXPECT_NEAR(fraction(shown->X() - area.x(), area.width()),
                        fraction(converted->X(), PhotoWidth), Near);
            EXPECT_NEAR(fraction(shown->Y() - area.y(), area.height()),
                        fraction(converted->Y(), PhotoHeight), Near);
        }
        EXPECT_NEAR(fraction(shown->DrawnWidth(), area.width()),
                    fraction(converted->DrawnWidth(), PhotoWidth), Near);
        EXPECT_NEAR(fraction(shown->DrawnHeight(), area.height()),
                    fraction(converted->DrawnHeight(), PhotoHeight), Near);
        EXPECT_NEAR(shown->Rotate(), converted->Rotate(), 0.5);
        EXPECT_EQ(shown->Opacity(), converted->Opacity());
        EXPECT_EQ(shown->ShadowEnable(), converted->ShadowEnable());
    }

    TTempHome Home;
    std::unique_ptr<TMainForm> Form;
    TPreviewView* View = nullptr;
    QImage Logo;
};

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

TEST_F(WatermarkWindow, CornerResizeRefitsTheTextAndKeepsTheBox) {
    SwitchOnText();
    const TKoLayer* layer = Current();
    const int em = static_cast<const TKoTextLayer*>(layer)->FontEm();
    const QPointF corner = layer->Tracker().NodePoint(*layer, tnSE);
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
