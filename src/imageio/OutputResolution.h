#pragma once

#include <vips/vips8>

// Resolution written with a picture whose source named none.
constexpr double DefaultOutputDpi = 72;

inline double OutputDpi(double dpi) {
    return dpi > 0 ? dpi : DefaultOutputDpi;
}

// The picture carrying the output resolution (vips keeps pixels per millimetre).
inline vips::VImage WithOutputResolution(const vips::VImage& picture, double dpi) {
    const double perMm = OutputDpi(dpi) / 25.4;
    return picture.copy(vips::VImage::option()->set("xres", perMm)->set("yres", perMm));
}
