/*
 * Converts between the correction panel's slider values and the record a profile stores. The four
 * sliders are copied unchanged, and GrayScale 1 maps to true while any other value maps to false.
 */
#include "settings/ProfileCorrection.h"

TCorrectionInfo ProfileCorrection(const TCorrectionPanel& panel) {
    TCorrectionInfo info;
    info.Brightness = panel.Brightness;
    info.Contrast = panel.Contrast;
    info.Saturation = panel.Saturation;
    info.Blur = panel.Blur;
    info.Grayscale = panel.GrayScale == 1;
    return info;
}

TCorrectionPanel CorrectionSliders(const TCorrectionInfo& info) {
    return {info.Brightness, info.Contrast, info.Saturation, info.Blur, info.Grayscale ? 1 : 0};
}
