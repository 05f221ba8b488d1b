#pragma once

#include "core/ResizeInfo.h"

#include <QStringList>

class TKoResizeManager;

// Limits of the resize panel's boxes.
constexpr int MinResizeResolution = 75; // dpi
constexpr int MaxResizeResolution = 600;
constexpr int MinResizePercent = 25;
constexpr int MaxResizePercent = 300;
constexpr int MinResizePixels = 1; // width or height in pixels
constexpr int MaxResizePixels = 9999;

// The resize panel as every start shows it; the command line starts from the same values.
struct TResizePanelDefaults {
    bool OriginalSize = true;        // "Original Size" ticked
    int Page = 0;                    // 0 "By Size", 1 "By Percent"
    bool AdvancedShown = false;      // switch, policy and filter hidden
    bool PreserveAspectRatio = true; // follows the rule: ticked exactly for Fit
    TBySizeInfo BySize{1024,       768,    suPixel, 300, srFit, false, rmEnlargeOrReduce,
                       rfBilinear, clWhite};
    TByPercentInfo ByPercent{100, rfBilinear};
    int SizePresetEntry = 0; // "Custom"
};

// The range of the width and height boxes in `unit` at `resolution` dpi: the pixel range
// carried into inches or millimetres.
struct TResizeBoxRange {
    double Min;
    double Max;
};
TResizeBoxRange ResizeBoxRange(std::uint8_t unit, int resolution);

// Captions of the panel's lists, in index order.
const QStringList& ResizeUnitCaptions();
const QStringList& ResizeRuleCaptions();
const QStringList& ResizeModeCaptions();
const QStringList& ResampleFilterCaptions();

// The entries of the preset drop-downs: "Custom", then the presets' names in list order.
QStringList SizePresetEntries(const TKoResizeManager& manager);
QStringList PercentPresetEntries(const TKoResizeManager& manager);
// The percent preset entry selected at start-up: the fourth preset, or "Custom" without one.
int InitialPercentPresetEntry(int percentPresetCount);
