/*
 * Converts border widths between pixels and percent of the output side, then clamps them to the
 * target unit's limit.
 */
#include "geometry/UnitBorderValues.h"

#include "core/UnitRound.h"

#include <algorithm>

namespace {
// One width converted along a picture side of `side` pixels.
int ConvertWidth(int value, int side, TBorderMode to) {
    // One percent of the side. E.g. on an 800-pixel side, 5% becomes 40 px and 40 px becomes 5%.
    const long double unit = side / 100.0L;
    if (to == byPixel)
        return static_cast<int>(RoundEven(unit * value));
    // A zero side leaves the value unconverted instead of dividing by zero.
    return unit != 0 ? static_cast<int>(RoundEven(value / unit)) : value;
}
} // namespace

int BorderValueLimit(TBorderMode unit) {
    return unit == byPersent ? MaxBorderPercent : MaxBorderPixels;
}

QMargins ChangeBorderValue(QMargins sides, QSize output, TBorderMode from, TBorderMode to) {
    // Left and right convert along the width, top and bottom along the height. With no output size
    // the values are only clamped.
    if (from != to && !output.isEmpty()) {
        sides = {ConvertWidth(sides.left(), output.width(), to),
                 ConvertWidth(sides.top(), output.height(), to),
                 ConvertWidth(sides.right(), output.width(), to),
                 ConvertWidth(sides.bottom(), output.height(), to)};
    }
    const int limit = BorderValueLimit(to);
    const auto hold = [limit](int value) { return std::clamp(value, 0, limit); };
    return {hold(sides.left()), hold(sides.top()), hold(sides.right()), hold(sides.bottom())};
}

int ChangeSimpleBorderWidth(int width, int outputWidth, TBorderMode from, TBorderMode to) {
    if (from != to && outputWidth != 0)
        width = ConvertWidth(width, outputWidth, to);
    return std::clamp(width, 0, BorderValueLimit(to));
}
