#pragma once

#include "core/BlankScale.h"
#include "core/BorderInfo.h"
#include "core/CorrectionInfo.h"
#include "core/ResizeInfo.h"
#include "core/Result.h"

#include <QMargins>
#include <QSize>

#include <optional>

#include <vips/vips8>

// Reduced copies fit this box; the preview works on nothing larger.
inline constexpr QSize PreviewBox{800, 800};

// The settings a conversion applies to a picture, as the preview applies them. No resize record
// stands for "Original Size".
struct TPreviewSettings {
    std::optional<TResizeInfo> Resize;
    std::optional<TCorrectionInfo> Correct;
    std::optional<TBorderInfo> Border;
    float Angle = 0; // degrees, positive counter-clockwise
};

// The selected picture as it will come out, on the preview's scale.
struct TPreviewImage {
    vips::VImage Picture;
    QSize OutputSize;        // of the converted file, border included
    bool FFited = false;     // the output does not fit the view: the view zooms to fit
    double Zoom = 100;       // percent, when not fitted: the preview shown at the output's size
    TBlankScale FBlankScale; // blank canvas of the Center rule, as fractions of the picture
};

// The output width and height of a source of upright size `origin`, border included.
QSize GetOutputSize(QSize origin, const TResizeInfo* resize, const TBorderInfo* border);

// The four border widths in preview pixels, for a preview picture of `preview` size; a side
// whose flag is off keeps the output's widths.
QMargins GetPreviewBorder(QSize origin, const TResizeInfo* resize, const TBorderInfo* border,
                          QSize preview);

// Whether an output of `output` size must be zoomed to fit a view of `view` size.
bool IsNeededToFit(QSize output, QSize view);

// Resamples, corrects, frames, puts on the Center canvas and turns the reduced copy `reduced`
// of a source of upright size `origin` exactly as a conversion would, at preview scale, for a
// view of `view` size. The picture comes computed, so that drawing it cannot fail; a failure of
// the imaging library gives its text.
TResult<TPreviewImage> RenderPreview(const vips::VImage& reduced, QSize origin,
                                     const TPreviewSettings& settings, QSize view);
