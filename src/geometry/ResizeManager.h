#pragma once

#include "core/BorderInfo.h"
#include "core/ImageInfo.h"
#include "core/ResizeInfo.h"

#include <QSize>
#include <QString>

#include <vector>

namespace vips {
class VImage;
}

// Turns resize settings into pixel sizes and applies them to a picture, and keeps the
// preset lists read from the preset folder. The size computations keep no state.
class TKoResizeManager {
public:
    // At most this many entries of the preset folder are looked at.
    static constexpr int MaxPresetFiles = 1000;

    // Keeps the preset folder when it exists or can be created; otherwise the path stays empty.
    void Init(const QString& presetPath);
    // Fills both preset lists from the preset files; a file that cannot be read is skipped.
    void LoadResizePreset();
    // Inserts after every preset of the same or a smaller percent.
    void AddPercentPreset(const TResizePreset& preset);
    // The preset at that index, or none when the index is out of range.
    const TResizePreset* GetPercentPreset(int index) const;
    const TResizePreset* GetSizePreset(int index) const;
    int PercentPresetCount() const { return static_cast<int>(FPercentPresets.size()); }
    int SizePresetCount() const { return static_cast<int>(FSizePersets.size()); }
    const QString& PresetPath() const { return FPresetPath; }

    // The output size before any border.
    static QSize GetResizeSize(int ow, int oh, const TResizeInfo* info);
    // The size to which the pixels are scaled: the picture inside the Center canvas, or the
    // cover size that Crop cuts down.
    static QSize GetResampleSize(int ow, int oh, const TResizeInfo* info);
    // The largest size of the source's proportions inside the box: the side that meets the box
    // equals it, the other is rounded to the nearest pixel, halves to even; at least one pixel.
    // A source side of 0 gives the box.
    static QSize FitBox(int ow, int oh, int iw, int ih);
    // The smallest size of the source's proportions that covers the box.
    static QSize FitCrop(int ow, int oh, int iw, int ih);
    // The size the destination-size wildcards report: the resize size of the stored source
    // size, plus the border's four values as they stand.
    static QSize GetTargertSize(const TResizeInfo* prs, const TBorderInfo* border,
                                const TImageInfo& info);

    // Scales the picture to its resample size; Crop then cuts it to the box.
    static void ResampleImage(const TResizeInfo* info, vips::VImage& image);
    // The same when the picture was decoded reduced: the sizes follow from `source`, the
    // size the settings apply to, and the picture is scaled from whatever size it has.
    static void ResampleImage(const TResizeInfo* info, QSize source, vips::VImage& image);
    // Puts the picture on the Center rule's canvas: the box of the stored source size `source`,
    // grown by the border, in the rule's background colour.
    static void ResizeImage(const TResizeInfo* info, const TBorderInfo* border, QSize source,
                            vips::VImage& image);

private:
    QString FPresetPath;
    std::vector<TResizePreset> FPercentPresets; // ascending by Percent
    std::vector<TResizePreset> FSizePersets;    // in the order the folder lists them
};
