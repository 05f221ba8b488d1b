/*
 * Supplies the resize panel's fixed data: the range of its size boxes in each unit, the captions
 * of its lists, and the preset drop-down entries built from a TKoResizeManager. The caption lists
 * are function-local statics, built on first use and returned by reference.
 */
#include "geometry/ResizePanelDefaults.h"

#include "geometry/ResizeManager.h"

namespace {
constexpr int StartPercentPresetEntry = 4;
constexpr double MmPerInch = 25.4;

// Entry 0 is "Custom", so preset i sits at entry i + 1. `get` has to return a preset for every
// index below `count`, since its result is dereferenced.
template <typename Get> QStringList PresetEntries(int count, Get get) {
    QStringList entries{QStringLiteral("Custom")};
    for (int i = 0; i < count; ++i)
        entries << get(i)->Name;
    return entries;
}
} // namespace

TResizeBoxRange ResizeBoxRange(std::uint8_t unit, int resolution) {
    // Gives the length of one pixel in the unit, which expects a positive resolution for inches
    // and millimetres. At 300 dpi the inch range is 1/300 to 9999/300, about 33.33, and the
    // millimetre range is about 0.0847 to 846.58.
    const double perPixel = unit == suInches ? 1.0 / resolution
                            : unit == suMm   ? MmPerInch / resolution
                                             : 1.0;
    return {MinResizePixels * perPixel, MaxResizePixels * perPixel};
}

const QStringList& ResizeUnitCaptions() {
    static const QStringList captions{QStringLiteral("pixel"), QStringLiteral("inches"),
                                      QStringLiteral("mm")};
    return captions;
}

const QStringList& ResizeRuleCaptions() {
    static const QStringList captions{QStringLiteral("Fit"), QStringLiteral("Stretch"),
                                      QStringLiteral("Center"), QStringLiteral("Crop")};
    return captions;
}

const QStringList& ResizeModeCaptions() {
    static const QStringList captions{QStringLiteral("Enlarge or reduce"),
                                      QStringLiteral("Only enlarge"),
                                      QStringLiteral("Only reduce")};
    return captions;
}

const QStringList& ResampleFilterCaptions() {
    static const QStringList captions{QStringLiteral("Nearest Neighbor (preserve hard edges)"),
                                      QStringLiteral("Bilinear"),
                                      QStringLiteral("Bicubic (best for smooth gradients)")};
    return captions;
}

QStringList SizePresetEntries(const TKoResizeManager& manager) {
    return PresetEntries(manager.SizePresetCount(),
                         [&](int i) { return manager.GetSizePreset(i); });
}

QStringList PercentPresetEntries(const TKoResizeManager& manager) {
    return PresetEntries(manager.PercentPresetCount(),
                         [&](int i) { return manager.GetPercentPreset(i); });
}

int InitialPercentPresetEntry(int percentPresetCount) {
    // Entry 4 is the fourth preset, because entry 0 is "Custom"; with only 3 presets the result is
    // 0.
    return percentPresetCount >= StartPercentPresetEntry ? StartPercentPresetEntry : 0;
}
