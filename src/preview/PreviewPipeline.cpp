/*
 * Repeats a conversion's steps on the reduced copy, at preview scale: resize, correction, border,
 * the Center rule's canvas and the turn. It also works out the real output size and border widths.
 * RenderPicture runs the steps in that order. Every size is first derived from the upright source
 * size `origin` and only then brought down to preview scale, so the preview keeps the output's
 * proportions. RenderPreview turns a libvips error into failure text.
 */
#include "preview/PreviewPipeline.h"

#include "core/Round.h"
#include "core/Utility.h"
#include "engine/Correction.h"
#include "geometry/BlankScale.h"
#include "geometry/BorderManager.h"
#include "geometry/ImageOps.h"
#include "geometry/ResizeManager.h"

namespace {
// New corners of a turn, as a conversion fills them.
constexpr TColor TurnBackground = clWhite;

// A resize record without PInfo counts as none, that is, as original size.
const TResizeInfo* ResizeOf(const TPreviewSettings& settings) {
    return settings.Resize && settings.Resize->HasPInfo() ? &*settings.Resize : nullptr;
}

const TBorderInfo* BorderOf(const TPreviewSettings& settings) {
    return settings.Border && settings.Border->ApplyBorder ? &*settings.Border : nullptr;
}

int Round(long double value) {
    return static_cast<int>(RoundEven(value));
}

QSize SizeOf(const vips::VImage& image) {
    return {image.width(), image.height()};
}

// Output pixels per preview pixel along one side; 1 when it cannot be told.
float PreviewScale(int output, int preview) {
    const float scale = preview != 0 ? static_cast<float>(output) / static_cast<float>(preview) : 0;
    return scale != 0 ? scale : 1;
}

struct TSizes {
    QSize Box;      // (W, H): the output before the border, on the preview's scale
    QSize Resample; // (W2, H2): the picture inside it
};

// Scales the reduced copy as the resample step scales the source; the sizes on the preview's
// scale come back.
TSizes ResamplePreview(vips::VImage& picture, QSize origin, const TResizeInfo* resize,
                       bool fitted) {
    // The box is the output size before the border and inner is the resampled picture inside it.
    // Only the box is brought within PreviewBox; inner is then fitted inside that reduced box.
    QSize box = TKoResizeManager::GetResizeSize(origin.width(), origin.height(), resize);
    QSize inner = TKoResizeManager::GetResampleSize(origin.width(), origin.height(), resize);
    if (box.width() > PreviewBox.width() || box.height() > PreviewBox.height())
        box = Fit(box.width(), box.height(), PreviewBox.width(), PreviewBox.height());
    // Without a resize the copy is used as loaded; only the box is reported.
    if (resize == nullptr)
        return {box, SizeOf(picture)};
    // The picture meets the box as the output's does, with no stray pixel of canvas.
    if (const TByPercentInfo* percent = resize->ByPercent()) {
        // When the output is zoomed to fit the view, the by-percent copy is left at its loaded
        // size.
        inner = FitInside(inner.width(), inner.height(), box.width(), box.height());
        if (!fitted)
            picture = ResampleTo(picture, inner, percent->Filter);
        return {box, inner};
    }
    const TBySizeInfo& bySize = *resize->BySize();
    // Crop: FitCrop gives a picture covering the box, and the canvas change trims it to the box
    // around its centre, so picture and box end up the same size.
    if (bySize.Rule == srCrop) {
        inner = TKoResizeManager::FitCrop(inner.width(), inner.height(), box.width(), box.height());
        picture = ResampleTo(picture, inner, bySize.Filter);
        picture = ChangeCanvas(picture, box, CentredOffset(inner, box), bySize.Background);
        return {box, box};
    }
    // The other by-size rules fit inside the box; the Center rule's blank canvas is added later in
    // RenderPicture, after the border.
    inner = FitInside(inner.width(), inner.height(), box.width(), box.height());
    picture = ResampleTo(picture, inner, bySize.Filter);
    return {box, inner};
}

void CorrectPreview(vips::VImage& picture, QSize origin, const TPreviewSettings& settings) {
    if (!settings.Correct)
        return;
    TCorrectionInfo info = *settings.Correct;
    const QSize output =
        TKoResizeManager::GetResizeSize(origin.width(), origin.height(), ResizeOf(settings));
    // Output pixels per preview pixel across. The sharpen amount is divided by it so the effect
    // shrinks with the picture: output 1600 and picture 400 give 4, and a sharpen of 8 becomes 2.
    const long double scale = static_cast<long double>(output.width()) / picture.width();
    if (scale > 0)
        info.Sharpen = Round(info.Sharpen / scale);
    info.IsPre = true;
    ProcCorrection(&info, &picture);
}

QMargins FramePreview(vips::VImage& picture, QSize origin, const TPreviewSettings& settings) {
    const TBorderInfo* border = BorderOf(settings);
    if (border == nullptr)
        return {};
    // The widths come back on the preview's scale; all-zero widths mean no frame is drawn.
    const QMargins widths = GetPreviewBorder(origin, ResizeOf(settings), border, SizeOf(picture));
    if (widths.isNull())
        return {};
    // A copy carries the reduced widths, so the caller's settings keep the output's widths.
    TBorderInfo scaled = *border;
    scaled.Left = widths.left();
    scaled.Top = widths.top();
    scaled.Right = widths.right();
    scaled.Bottom = widths.bottom();
    TKoBorderManager::PreviewBorder(picture, &scaled);
    return widths;
}

const TBySizeInfo* CenterRule(const TResizeInfo* resize) {
    const TBySizeInfo* bySize = resize != nullptr ? resize->BySize() : nullptr;
    return bySize != nullptr && bySize->Rule == srCenter ? bySize : nullptr;
}

// The blank part of each side as a fraction of the box: a box 800 wide around a picture 600 wide
// gives x = 0.25. A side with no blank keeps TBlankScale's default.
TBlankScale CenterBlankScale(QSize box, QSize inner) {
    TBlankScale scale;
    if (box.width() > inner.width())
        scale.x = static_cast<float>(box.width() - inner.width()) / static_cast<float>(box.width());
    if (box.height() > inner.height())
        scale.y =
            static_cast<float>(box.height() - inner.height()) / static_cast<float>(box.height());
    return scale;
}
} // namespace

QSize GetOutputSize(QSize origin, const TResizeInfo* resize, const TBorderInfo* border) {
    // No resize, or one without PInfo, keeps the source size.
    const bool keep = resize == nullptr || !resize->HasPInfo();
    QSize size =
        keep ? origin : TKoResizeManager::GetResizeSize(origin.width(), origin.height(), resize);
    if (border == nullptr || !border->ApplyBorder)
        return size;
    // Border widths are measured on the resampled picture, not on the box around it.
    const QSize base =
        keep ? origin : TKoResizeManager::GetResampleSize(origin.width(), origin.height(), resize);
    // Each side rounded on its own, as the border step draws it.
    const QMargins widths = TKoBorderManager::BorderPixels(*border, base);
    return size + QSize(widths.left() + widths.right(), widths.top() + widths.bottom());
}

QMargins GetPreviewBorder(QSize origin, const TResizeInfo* resize, const TBorderInfo* border,
                          QSize preview) {
    if (border == nullptr)
        return {};
    const QSize base = TKoResizeManager::GetResampleSize(origin.width(), origin.height(), resize);
    const QMargins output = TKoBorderManager::BorderPixels(*border, base);
    // Each output width is divided by output pixels per preview pixel: a base 1600 wide, a preview
    // 400 wide and a left width of 40 give 10.
    const float across = PreviewScale(base.width(), preview.width());
    const float down = PreviewScale(base.height(), preview.height());
    return {Round(output.left() / across), Round(output.top() / down),
            Round(output.right() / across), Round(output.bottom() / down)};
}

// Strictly larger: an output exactly the view's size is shown unscaled.
bool IsNeededToFit(QSize output, QSize view) {
    return output.width() > view.width() || output.height() > view.height();
}

namespace {
TPreviewImage RenderPicture(const vips::VImage& reduced, QSize origin,
                            const TPreviewSettings& settings, QSize view) {
    const TResizeInfo* resize = ResizeOf(settings);
    TPreviewImage result;
    // The output size is taken from the full source size, never from the reduced copy.
    result.OutputSize = GetOutputSize(origin, resize, BorderOf(settings));
    // The turned output is what has to fit the view.
    result.FFited = IsNeededToFit(RotatedSize(result.OutputSize, settings.Angle), view);

    vips::VImage picture = reduced;
    TSizes sizes = ResamplePreview(picture, origin, resize, result.FFited);
    CorrectPreview(picture, origin, settings);
    const QMargins border = FramePreview(picture, origin, settings);
    // The border enlarges both sizes, so the Center canvas is laid around the framed picture and
    // its blank fractions are measured against it.
    const QSize grow(border.left() + border.right(), border.top() + border.bottom());
    sizes.Box += grow;
    sizes.Resample += grow;
    if (const TBySizeInfo* center = CenterRule(resize)) {
        picture = ChangeCanvas(picture, sizes.Box, CentredOffset(SizeOf(picture), sizes.Box),
                               center->Background);
        result.FBlankScale = CenterBlankScale(sizes.Box, sizes.Resample);
    }
    // The scale is taken before the turn, so a turned picture is shown at the output's size too.
    result.Zoom = 100.0 * result.OutputSize.width() / picture.width();
    if (settings.Angle != 0)
        picture = RotateImage(picture, settings.Angle, TurnBackground);
    // Called at every angle, 0 included, so the blank fractions always follow the turn.
    result.FBlankScale = RotateBlankScale(result.FBlankScale, settings.Angle);
    // Computed in memory here so that drawing the picture later cannot fail.
    result.Picture = picture.copy_memory();
    return result;
}
} // namespace

TResult<TPreviewImage> RenderPreview(const vips::VImage& reduced, QSize origin,
                                     const TPreviewSettings& settings, QSize view) {
    try {
        return RenderPicture(reduced, origin, settings, view);
    } catch (const vips::VError& error) {
        // Only libvips errors are turned into a failure; other exceptions pass on.
        return TFailure{QString::fromUtf8(error.what())};
    }
}
