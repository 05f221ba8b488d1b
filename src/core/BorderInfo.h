#pragma once

#include "core/Color.h"
#include "core/Range.h"

enum TBorderMode { byPixel, byPersent };

struct TBorderInfo {
    // A side's width in each unit of BorderMethod.
    static constexpr TRange<int> PixelSideRange{0, 2000, 0};
    static constexpr TRange<int> PercentSideRange{0, 50, 0};
    static constexpr TRange<int> SideRange(TBorderMode unit) {
        return unit == byPersent ? PercentSideRange : PixelSideRange;
    }

    int Left = PercentSideRange.Default; // pixels or percent by BorderMethod
    int Right = PercentSideRange.Default;
    int Top = PercentSideRange.Default;
    int Bottom = PercentSideRange.Default;
    TColor Color = clBlack;
    int BorderMethod = byPersent; // 0 pixels, 1 percent of the picture's width/height
    bool ApplyBorder = false;
    bool Mode = false; // true when set per side ("Advanced")
};
