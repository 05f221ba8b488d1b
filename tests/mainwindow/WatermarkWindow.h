#pragma once

#include "mainwindow/MainForm.h"

#include "imagelist/ImageListModel.h"
#include "imagelist/ui/ImageListView.h"
#include "preview/PreviewWatermark.h"
#include "preview/ui/PreviewController.h"
#include "preview/ui/PreviewView.h"
#include "watermark/LayerManager.h"
#include "watermark/OutputWatermark.h"
#include "watermark/ui/WatermarkPanel.h"

#include "MainFormSupport.h"
#include "ModalAnswerer.h"
#include "support/TempHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The window with one photograph in the preview and the watermark page shown. The photograph
// is made by Photo (a one-colour JPEG of PhotoSize unless a test says otherwise).
class WatermarkWindow : public TWindowTest {
protected:
    void SetUp() override {
        TWindowTest::SetUp();
        Form->resize(1100, 760);
        Form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form.get()));
        Form->AddSelectedImages({Photo(Home.path() + QStringLiteral("/photos"))});
        WaitForListWork(*Form);
        auto* list = ChildNamed<TImageListView>(Form.get(), "iem");
        list->selectionModel()->setCurrentIndex(Form->ImageList().index(0, 0),
                                                QItemSelectionModel::ClearAndSelect);
        ChildNamed<QToolButton>(Form.get(), "btn_preview")->click();
        ASSERT_TRUE(WaitFor([&] { return !Form->Preview().OriginBmp().isNull(); }, 20000));
        ChildNamed<QStackedWidget>(Form.get(), "pgcl_Common")
            ->setCurrentWidget(ChildNamed<QWidget>(Form.get(), "pg_Watermark"));
        View = ChildNamed<TPreviewView>(Form.get(), "ievt");
    }

    void SwitchOnText() {
        Form->WatermarkPanel().setCurrentIndex(TWatermarkPanel::TextTab);
        Control<QCheckBox>("cb_twmAddText")->click();
        Settle();
        ASSERT_NE(Current(), nullptr);
    }
    // The deferred redraw of the preview has run.
    static void Settle() { QTest::qWait(50); }
    TKoLayer* Current() const {
        TKoLayerObject* object = Form->Preview().Layers().CurrentLayerObject();
        return object ? object->Layer() : nullptr;
    }
    QRectF Area() const {
        return PreviewContentArea(View->PictureRect(), Form->Preview().BlankScale());
    }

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
        const TKoLayerManager placed = output.PlaceLayers(PhotoSize, {0, 0}, 0);
        const TKoLayer* converted =
            placed.LayerObjectAt(Form->Preview().Layers().CurrentLayer())->Layer();
        const auto fraction = [](double v, double whole) { return v / whole; };
        constexpr double Near = 0.01;
        ASSERT_EQ(shown->WrapMode(), converted->WrapMode());
        // Tiles are laid from the picture's corner; only a manual box has a place of its own.
        if (shown->WrapMode() == wmManual) {
            EXPECT_NEAR(fraction(shown->X() - area.x(), area.width()),
                        fraction(converted->X(), PhotoSize.width()), Near);
            EXPECT_NEAR(fraction(shown->Y() - area.y(), area.height()),
                        fraction(converted->Y(), PhotoSize.height()), Near);
        }
        EXPECT_NEAR(fraction(shown->DrawnWidth(), area.width()),
                    fraction(converted->DrawnWidth(), PhotoSize.width()), Near);
        EXPECT_NEAR(fraction(shown->DrawnHeight(), area.height()),
                    fraction(converted->DrawnHeight(), PhotoSize.height()), Near);
        EXPECT_NEAR(shown->Rotate(), converted->Rotate(), 0.5);
        EXPECT_EQ(shown->Opacity(), converted->Opacity());
        EXPECT_EQ(shown->ShadowEnable(), converted->ShadowEnable());
    }

    QSize PhotoSize{800, 600};
    std::function<QString(const QString& folder)> Photo = [this](const QString& folder) {
        return SaveJpeg(folder + QStringLiteral("/a.jpg"), PhotoSize.width(), PhotoSize.height());
    };
    TPreviewView* View = nullptr;
    QImage Logo;
};
