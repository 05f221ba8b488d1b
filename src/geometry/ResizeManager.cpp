/*
 * Turns resize settings into pixel sizes, applies them to vips images and keeps the preset lists.
 * GetResizeSize gives the output box: a percent of the source, or the by-size box in pixels,
 * turned to the source's orientation, fitted and limited by the mode. GetResampleSize derives the
 * size the pixels are scaled to for Center and Crop. ResampleImage scales and, for Crop, cuts to
 * the box, while ResizeImage centres the picture on the Center canvas grown by any border. Init
 * sets the preset folder, and LoadResizePreset refills both lists from it.
 */
#include "geometry/ResizeManager.h"

#include <QDir>
#include <QFileInfo>

#include <vips/vips8>

#include "core/Round.h"
#include "core/Utility.h"
#include "geometry/ImageOps.h"
#include "geometry/ResizePresetFile.h"

#include <algorithm>

using vips::VImage;

namespace {
int RoundToInt(long double value) {
    return static_cast<int>(RoundEven(value));
}

// Inches are multiplied by the dpi, and millimetres are divided by 25.4 first, so 50.8 mm at 300
// dpi gives 600 px. Any other unit is read as pixels.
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

// side * num / den to the nearest whole number, halves to even, at least 1; in whole numbers,
// so that no ratio held in floating point takes a pixel off.
int NearestScaled(int side, int num, int den) {
    // A 64-bit product keeps side * num from overflowing int. Example: (3, 5, 2) gives 15,
    // quotient 7 and twiceRest 2 == den; 7 is odd, so the result rounds up to 8. For (5, 1, 2) the
    // quotient 2 is even and stays 2.
    const long long product = static_cast<long long>(side) * num;
    const long long quotient = product / den;
    const long long twiceRest = 2 * (product % den);
    const bool up = twiceRest > den || (twiceRest == den && quotient % 2 != 0);
    // The maximum with 1 keeps a very thin picture at least one pixel wide.
    return static_cast<int>(std::max(1LL, quotient + (up ? 1 : 0)));
}

// A square source or a square box never counts as differing.
bool OrientationsDiffer(int ow, int oh, QSize box) {
    return (ow > oh && box.width() < box.height()) || (ow < oh && box.width() > box.height());
}

QSize ApplySizeMode(int ow, int oh, QSize size, std::uint8_t mode) {
    // Each side is tested on its own. Example: for Only enlarge, 800x600 into a 1024x500 box stays
    // 800x600, because the height would shrink.
    const bool enlargeOnly = mode == rmOnlyEnlarge && (size.width() < ow || size.height() < oh);
    const bool reduceOnly = mode == rmOnlyReduce && (size.width() > ow || size.height() > oh);
    return enlargeOnly || reduceOnly ? QSize(ow, oh) : size;
}

QSize BySizeResize(int ow, int oh, const TBySizeInfo& size) {
    QSize box = BoxInPixels(size);
    // Example: a 1200x800 landscape source with a 600x800 box is given an 800x600 box.
    if (size.Switch && OrientationsDiffer(ow, oh, box))
        box.transpose();
    // Only Fit reshapes the box here; the other rules keep the box as the resize size, and the
    // mode is applied after the fit.
    if (size.Rule == srFit)
        box = TKoResizeManager::FitBox(ow, oh, box.width(), box.height());
    return ApplySizeMode(ow, oh, box, size.Mode);
}

// What a border adds to the Center canvas; percent of the resample size held as a 32-bit
// float, as the canvas has always been measured.
QSize CanvasBorderAddition(const TBorderInfo& border, QSize resample) {
    if (border.BorderMethod != byPersent)
        return {border.Left + border.Right, border.Top + border.Bottom};
    // Example: a resample width of 333 gives f = 3.33f, so Left 10 is about 33.3 and rounds to 33.
    const float f = static_cast<float>(resample.width() / 100.0L);
    const float g = static_cast<float>(resample.height() / 100.0L);
    const auto part = [](int value, float scale) {
        return RoundToInt(static_cast<long double>(value) * scale);
    };
    return {part(border.Left, f) + part(border.Right, f),
            part(border.Top, g) + part(border.Bottom, g)};
}
} // namespace

QSize TKoResizeManager::GetResizeSize(int ow, int oh, const TResizeInfo* info) {
    if (info == nullptr || !info->HasPInfo())
        return {ow, oh};
    // Example: 50 percent of 801 is 400.5, which rounds half to even to 400.
    if (const TByPercentInfo* percent = info->ByPercent()) {
        const long long pw = static_cast<long long>(percent->Percent) * ow;
        const long long ph = static_cast<long long>(percent->Percent) * oh;
        return {RoundToInt(pw / 100.0L), RoundToInt(ph / 100.0L)};
    }
    return BySizeResize(ow, oh, *info->BySize());
}

QSize TKoResizeManager::GetResampleSize(int ow, int oh, const TResizeInfo* info) {
    const QSize size = GetResizeSize(ow, oh, info);
    // Null settings and percent settings keep the resize size as the resample size.
    const TBySizeInfo* bySize = info != nullptr ? info->BySize() : nullptr;
    if (bySize == nullptr)
        return size;
    // The picture meets the canvas on its constrained side, so no strip of fill shows there.
    if (bySize->Rule == srCenter)
        return FitInside(ow, oh, size.width(), size.height());
    // The Crop size may exceed the box on one side; ResampleImage then cuts off the overflow.
    if (bySize->Rule == srCrop)
        return FitCrop(ow, oh, size.width(), size.height());
    return size;
}

QSize TKoResizeManager::FitBox(int ow, int oh, int iw, int ih) {
    // A zero or negative source side returns the box, which keeps NearestScaled from dividing by
    // zero.
    if (ow <= 0 || oh <= 0)
        return {iw, ih};
    // The width meets the box when iw / ow is the smaller ratio.
    if (static_cast<long long>(iw) * oh <= static_cast<long long>(ih) * ow)
        return {std::max(1, iw), NearestScaled(oh, iw, ow)};
    return {NearestScaled(ow, ih, oh), std::max(1, ih)};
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

void TKoResizeManager::Init(const QString& presetPath) {
    // The path is empty when the folder cannot be created, and LoadResizePreset then leaves both
    // lists empty.
    FPresetPath = ForceFolders(presetPath) ? IncludeTrailingSlash(presetPath) : QString();
}

void TKoResizeManager::LoadResizePreset() {
    // Clearing first makes a reload replace the lists instead of adding to them.
    FPercentPresets.clear();
    FSizePersets.clear();
    if (FPresetPath.isEmpty())
        return;
    const QFileInfoList entries =
        QDir(FPresetPath).entryInfoList(QDir::Files | QDir::Hidden, QDir::Unsorted);
    // The limit counts every file entry, XML or not, in the folder's unsorted listing order, so
    // which files fall inside it follows that order.
    const qsizetype count = std::min<qsizetype>(entries.size(), MaxPresetFiles);
    for (qsizetype i = 0; i < count; ++i) {
        if (!IsXmlFile(entries[i].fileName()))
            continue;
        for (const TResizePreset& preset : ReadResizePresetFile(entries[i].filePath())) {
            if (preset.Info.ByPercent() != nullptr)
                AddPercentPreset(preset);
            else
                FSizePersets.push_back(preset);
        }
    }
}

void TKoResizeManager::AddPercentPreset(const TResizePreset& preset) {
    const TByPercentInfo* added = preset.Info.ByPercent();
    if (added == nullptr)
        return;
    // upper_bound finds the first preset with a strictly greater percent, so equal percents keep
    // their order of arrival: inserting 100 into 50, 100, 100 lands after the second 100. Each
    // stored preset has ByPercent set, because the null check above rejects any other.
    const auto after = std::upper_bound(
        FPercentPresets.begin(), FPercentPresets.end(), added->Percent,
        [](int percent, const TResizePreset& p) { return percent < p.Info.ByPercent()->Percent; });
    FPercentPresets.insert(after, preset);
}

const TResizePreset* TKoResizeManager::GetPercentPreset(int index) const {
    return index >= 0 && index < PercentPresetCount() ? &FPercentPresets[index] : nullptr;
}

const TResizePreset* TKoResizeManager::GetSizePreset(int index) const {
    return index >= 0 && index < SizePresetCount() ? &FSizePersets[index] : nullptr;
}

void TKoResizeManager::ResampleImage(const TResizeInfo* info, VImage& image) {
    ResampleImage(info, QSize(image.width(), image.height()), image);
}

void TKoResizeManager::ResampleImage(const TResizeInfo* info, QSize source, VImage& image) {
    if (info == nullptr || !info->HasPInfo())
        return;
    // The sizes follow from `source`, not from the image, so a picture decoded at half size still
    // reaches the full source's resample size.
    const QSize resample = GetResampleSize(source.width(), source.height(), info);
    image = ResampleTo(image, resample, info->Filter());
    const TBySizeInfo* size = info->BySize();
    if (size == nullptr || size->Rule != srCrop)
        return;
    // The cut applies also when the cover size is the source size itself.
    const QSize box = GetResizeSize(source.width(), source.height(), info).expandedTo(QSize(1, 1));
    const QSize picture(image.width(), image.height());
    image = ChangeCanvas(image, box, CentredOffset(picture, box), size->Background);
}

void TKoResizeManager::ResizeImage(const TResizeInfo* info, const TBorderInfo* border, QSize source,
                                   VImage& image) {
    const TBySizeInfo* size = info != nullptr ? info->BySize() : nullptr;
    if (size == nullptr || size->Rule != srCenter)
        return;
    QSize canvas = GetResizeSize(source.width(), source.height(), info);
    // A box equal to the stored source size leaves the picture as it is, even when a border is on.
    if (canvas == source)
        return;
    if (border != nullptr && border->ApplyBorder)
        canvas +=
            CanvasBorderAddition(*border, GetResampleSize(source.width(), source.height(), info));
    const QSize picture(image.width(), image.height());
    image = ChangeCanvas(image, canvas, CentredOffset(picture, canvas), size->Background);
}
