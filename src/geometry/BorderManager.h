#pragma once

#include "core/BorderInfo.h"

#include <QMargins>
#include <QSize>

namespace vips {
class VImage;
}

// Frames a picture with a solid border by enlarging its canvas.
class TKoBorderManager {
public:
    // The border widths in pixels for a picture of `picture` size: in percent mode left and
    // right are percent of its width, top and bottom of its height, rounded halves to even.
    static QMargins BorderPixels(const TBorderInfo& info, QSize picture);
    // Adds the border of the settings when it is on.
    static void ApplyBorder(vips::VImage& image, const TBorderInfo* info);
    // Adds the four widths as pixels, whatever the settings' unit and switch say; the
    // caller has already scaled them to the preview.
    static void PreviewBorder(vips::VImage& image, const TBorderInfo* info);
};
