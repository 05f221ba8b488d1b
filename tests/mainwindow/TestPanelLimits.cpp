#include "engine/ui/UnitCorrectionPage.h"
#include "geometry/ui/UnitBorderPanel.h"
#include "mainwindow/UnitFormatPanel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

// The window's panels cannot hold a value beyond its field's range: what is written into
// them is held to the range, whose bounds they take from the field's record.
namespace {
std::vector<std::pair<int, int>> BeyondEachBound(const TRange<int>& range) {
    const int span = range.Max - range.Min;
    return {{range.Min - span - 1, range.Min}, {range.Max + span + 1, range.Max}};
}

TEST(PanelLimits, CorrectionSlidersHoldTheirRange) {
    TCorrectionPage page;
    for (const auto& [beyond, bound] : BeyondEachBound(TCorrectionInfo::SliderRange)) {
        page.SetPanel({beyond, beyond, beyond, beyond, 0});
        const TCorrectionPanel held = page.Panel();
        EXPECT_EQ(held.Brightness, bound) << beyond;
        EXPECT_EQ(held.Contrast, bound) << beyond;
        EXPECT_EQ(held.Saturation, bound) << beyond;
        EXPECT_EQ(held.Blur, bound) << beyond;
    }
}

TEST(PanelLimits, BorderBoxesHoldTheRangeOfTheirUnit) {
    for (const TBorderMode unit : {byPixel, byPersent}) {
        SCOPED_TRACE(unit);
        for (const auto& [beyond, bound] : BeyondEachBound(TBorderInfo::SideRange(unit))) {
            TBorderPanel panel;
            TBorderInfo sides{beyond, beyond, beyond, beyond, clBlack, unit, true, true};
            panel.SetBorderInfo(sides);
            const TBorderInfo held = panel.GatherBorderInfo();
            EXPECT_EQ(held.Left, bound) << beyond;
            EXPECT_EQ(held.Right, bound) << beyond;
            EXPECT_EQ(held.Top, bound) << beyond;
            EXPECT_EQ(held.Bottom, bound) << beyond;
        }
    }
}

TEST(PanelLimits, GifFrameBoxHoldsItsRange) {
    for (const auto& [beyond, bound] : BeyondEachBound(TFormatPanelValues::GifFrameRange)) {
        TFormatPanel panel;
        TFormatPanelValues values;
        values.GifAnimated = true;
        values.GifFrame = QString::number(beyond);
        panel.SetValues(values);
        EXPECT_EQ(panel.Values().GifFrame, QString::number(bound)) << beyond;
    }
}
} // namespace
