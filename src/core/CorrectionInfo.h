#pragma once

#include "core/Range.h"

struct TCorrectionInfo {
    // The panel's four sliders; a profile keeps their positions in Brightness, Contrast,
    // Saturation and Blur (left of 0 sharpens).
    static constexpr TRange<int> SliderRange{-100, 100, 0};
    // As a conversion takes them: positive brightness and saturation scaled up to 512, the blur
    // slider's right side as a radius and its left side as the sharpening intensity.
    static constexpr TRange<int> BrightnessRange{-100, 512, 0};
    static constexpr TRange<int> ContrastRange = SliderRange;
    static constexpr TRange<int> SaturationRange = BrightnessRange;
    static constexpr TRange<int> BlurRange{0, 10, 0};
    static constexpr TRange<int> SharpenRange{0, 100, 0};

    int Brightness = BrightnessRange.Default;
    int Contrast = ContrastRange.Default;
    int Saturation = SaturationRange.Default;
    int Blur = BlurRange.Default;
    int Sharpen = SharpenRange.Default;
    bool Grayscale = false;
    bool IsPre = false; // the record serves the preview
};
