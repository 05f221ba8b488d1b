/*
 * Computes output and resample pixel sizes from a source size and resize settings. GetResizeSize
 * scales by percent, or for a by-size setting converts the box to pixels, may transpose it to the
 * source's orientation, fits it for the Fit rule and applies the enlarge/reduce policy.
 * GetResampleSize starts from that output size; for Center it shrinks the picture to fit inside
 * it, and for Crop it grows the picture to cover it. GetTargertSize adds the border widths to the
 * output size.
 */
#include "geometry/UniTResizeManager.h"

#include "core/UnitRound.h"
#include "core/UnitUtility.h"

namespace {
int RoundToInt(long double value) {
    return static_cast<int>(RoundEven(value));
}

// Inch boxes are multiplied by the resolution, and millimetre boxes are also divided by 25.4.
// Pixels and any other unit value are taken as they are. E.g. 4 in at 300 DPI is 1200 px, and 100
// mm at 300 DPI is 1181.1, rounded to 1181.
QSize BoxInPixels(const TBySizeInfo& size) {
    const long double w = size.Width;
    const long double h = size.Height;
    switch (size.Unit) {
    case suInches:
        return {RoundToInt(size.Resolution * w), RoundToInt(size.Resolution * h)};
    case suMm:
        return {RoundToInt(size.Resolution * w / 25.4L), RoundToInt(size.Resolution * h / 25.4L)};
    default:
        return {RoundToInt(w), RoundToInt(h)};
    }
}

// True only for a landscape source with a portrait box, or the reverse. A square source or square
// box never differs.
bool OrientationsDiffer(int ow, int oh, QSize box) {
    return (ow > oh && box.width() < box.height()) || (ow < oh && box.width() > box.height());
}

// Only-enlarge keeps the source size when the result would shrink either side; only-reduce keeps
// it when the result would grow either side. E.g. an 800x600 source with a 1200x900 box under
// only-reduce stays 800x600.
QSize ApplySizeMode(int ow, int oh, QSize size, std::uint8_t mode) {
    const bool enlargeOnly = mode == rmOnlyEnlarge && (size.width() < ow || size.height() < oh);
    const bool reduceOnly = mode == rmOnlyReduce && (size.width() > ow || size.height() > oh);
    return enlargeOnly || reduceOnly ? QSize(ow, oh) : size;
}

QSize BySizeResize(int ow, int oh, const TBySizeInfo& size) {
    QSize box = BoxInPixels(size);
    // The transpose happens before fitting, so Fit sees the box in the source's orientation.
    if (size.Switch && OrientationsDiffer(ow, oh, box))
        box.transpose();
    // Other rules keep the whole box as the output size; GetResampleSize later decides how the
    // picture fills it.
    if (size.Rule == srFit)
        box = Fit(ow, oh, box.width(), box.height());
    return ApplySizeMode(ow, oh, box, size.Mode);
}
} // namespace

QSize TKoResizeManager::GetResizeSize(int ow, int oh, const TResizeInfo* info) {
    if (info == nullptr || !info->HasPInfo())
        return {ow, oh};
    if (const TByPercentInfo* percent = info->ByPercent()) {
        // The product is taken in long long so that a large percent times a large side cannot
        // overflow int before the division. E.g. 25% of 1000x600 gives 250x150.
        const long long pw = static_cast<long long>(percent->Percent) * ow;
        const long long ph = static_cast<long long>(percent->Percent) * oh;
        return {RoundToInt(pw / 100.0L), RoundToInt(ph / 100.0L)};
    }
    return BySizeResize(ow, oh, *info->BySize());
}

QSize TKoResizeManager::GetResampleSize(int ow, int oh, const TResizeInfo* info) {
    const QSize size = GetResizeSize(ow, oh, info);
    // A percent setting, or no setting at all, resamples straight to the output size.
    const TBySizeInfo* bySize = info != nullptr ? info->BySize() : nullptr;
    if (bySize == nullptr)
        return size;
    if (bySize->Rule == srCenter)
        return Fit(ow, oh, size.width(), size.height());
    if (bySize->Rule == srCrop)
        return FitCrop(ow, oh, size.width(), size.height());
    return size;
}

QSize TKoResizeManager::FitCrop(int ow, int oh, int iw, int ih) {
    return FitCover(ow, oh, iw, ih);
}

QSize TKoResizeManager::GetTargertSize(const TResizeInfo* prs, const TBorderInfo* border,
                                       const TImageInfo& info) {
    QSize size = GetResizeSize(info.OriginalWidth, info.OriginalHeight, prs);
    if (border != nullptr && border->ApplyBorder) {
        size.rwidth() += border->Left + border->Right;
        size.rheight() += border->Top + border->Bottom;
    }
    return size;
}
