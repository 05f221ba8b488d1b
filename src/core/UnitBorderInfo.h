#pragma once

#include "core/UnitColor.h"

enum TBorderMode { byPixel, byPersent };

struct TBorderInfo {
    int Left = 0; // pixels or percent by BorderMethod
    int Right = 0;
    int Top = 0;
    int Bottom = 0;
    TColor Color = clBlack;
    int BorderMethod = byPersent; // 0 pixels, 1 percent of the picture's width/height
    bool ApplyBorder = false;
    bool Mode = false; // true when set per side ("Advanced")
};
