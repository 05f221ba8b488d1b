#pragma once

#include "core/UnitBorderInfo.h"
#include "core/UnitImageInfo.h"
#include "core/UnitResizeInfo.h"

#include <QSize>

// Turns resize settings into pixel sizes. The size computations keep no state.
class TKoResizeManager {
public:
    // The output size before any border.
    static QSize GetResizeSize(int ow, int oh, const TResizeInfo* info);
    // The size to which the pixels are scaled: the picture inside the Center canvas, or the
    // cover size that Crop cuts down.
    static QSize GetResampleSize(int ow, int oh, const TResizeInfo* info);
    // The smallest size of the source's proportions that covers the box.
    static QSize FitCrop(int ow, int oh, int iw, int ih);
    // The size the destination-size wildcards report: the resize size of the stored source
    // size, plus the border's four values as they stand.
    static QSize GetTargertSize(const TResizeInfo* prs, const TBorderInfo* border,
                                const TImageInfo& info);
};
