#include "WatermarkWindow.h"

#include <QComboBox>
#include <QSlider>
#include <QSpinBox>

#include <gtest/gtest.h>

#include <cmath>

namespace {
// The "Size" box of a placed watermark and the handles on the preview hold one scale: a value
// typed in the box sizes the layer on the preview and in the converted picture, a drag of a
// handle shows in the box.
TEST_F(WatermarkWindow, SizeBoxAndHandlesHoldOneScale) {
    SwitchOnText();
    auto* size = Control<QSpinBox>("edt_twmSize");
    EXPECT_EQ(size->accessibleName(), QStringLiteral("Size"));
    EXPECT_EQ(Control<QSlider>("tkb_twmSize")->accessibleName(), QStringLiteral("Size"));
    EXPECT_EQ(size->minimum(), 1);
    EXPECT_EQ(size->maximum(), 100);
    EXPECT_EQ(size->value(), 50);
    const double startWidth = Current()->DrawnWidth();

    const TKoLayer* layer = Current();
    const QPointF corner = layer->Tracker().NodePoint(*layer, tnSE);
    Drag(corner, corner + QPointF(120, 60));
    const float dragged = Form->WatermarkPanel().TScale();
    ASSERT_GT(dragged, 55.0f);
    EXPECT_EQ(size->value(), static_cast<int>(std::nearbyint(dragged)));

    size->setFocus();
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("50"));
    Settle();
    EXPECT_EQ(Form->WatermarkPanel().TScale(), 50.0f);
    EXPECT_EQ(Form->GatherWatermarkInfo(true)->TwmInfo->Scale, 50.0f);
    EXPECT_NEAR(Current()->DrawnWidth(), startWidth, startWidth * 0.03);
    ExpectOutputMatchesPreview();
}

TEST_F(WatermarkWindow, SizeBoxIsForPlacedWatermarksOnly) {
    for (const char* prefix : {"twm", "iwm"}) {
        SCOPED_TRACE(prefix);
        const QByteArray name = QByteArray("edt_") + prefix + "Size";
        const QByteArray mode = QByteArray("cbb_") + prefix + "WrapMode";
        Form->WatermarkPanel().setCurrentIndex(
            prefix == QLatin1String("twm") ? TWatermarkPanel::TextTab : TWatermarkPanel::ImageTab);
        auto* size = Control<QSpinBox>(name.constData());
        EXPECT_EQ(size->accessibleName(), QStringLiteral("Size"));
        EXPECT_TRUE(size->isVisible());
        Control<QComboBox>(mode.constData())->setCurrentIndex(1);
        EXPECT_FALSE(size->isVisible());
        Control<QComboBox>(mode.constData())->setCurrentIndex(0);
        EXPECT_TRUE(size->isVisible());
    }
}
} // namespace
