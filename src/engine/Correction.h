#pragma once

#include "core/CorrectionInfo.h"

#include <QString>

namespace vips {
class VImage;
}

// The correction panel: four sliders and the colour choice, as the panel, the profiles and the
// command line hold them.
struct TCorrectionPanel {
    int Brightness = TCorrectionInfo::SliderRange.Default; // each slider in SliderRange
    int Contrast = TCorrectionInfo::SliderRange.Default;
    int Saturation = TCorrectionInfo::SliderRange.Default;
    int Blur = TCorrectionInfo::SliderRange.Default; // right of 0 blurs, left of 0 sharpens
    int GrayScale = 0;                               // 0 "Original Photo", 1 "Grayscale"
};

// The picture is scaled to this width for the blur of a conversion, so that one radius looks
// alike on every picture size.
constexpr int CorrectionBlurWidth = 600;

// The settings record of the panel, with each slider held to its range; IsPre is left to the
// caller.
TCorrectionInfo GatherCorrectionInfo(const TCorrectionPanel& panel);
// One line per active value, lines separated by CR; "None" without any.
QString CorrectionSummary(const TCorrectionPanel& panel);
// The same, cut to the first line and "......" when there would be more than two.
QString CorrectionSummaryShort(const TCorrectionPanel& panel);

// The combined brightness, contrast and saturation adjustment with the record's values; all
// three 0 leave the picture as it is.
vips::VImage AdjustColours(const vips::VImage& image, int brightness, int contrast, int saturation);

// Applies the corrections in their fixed order: grayscale, brightness/contrast/saturation,
// blur, sharpen. Nothing happens when either argument is absent.
void ProcCorrection(const TCorrectionInfo* info, vips::VImage* image);
