/*
 * Converts border widths between pixel and percent units against the output size, then holds them
 * to the target unit's range from TBorderInfo::SideRange.
 */
#include "geometry/BorderValues.h"

#include "core/Round.h"

namespace {
// One width converted along a picture side of `side` pixels.
int ConvertWidth(int value, int side, TBorderMode to) {
    // To pixels the percent is multiplied by one percent of the side; to percent the pixels are
    // divided by it. Example: side 800 and 20 px give 20 / 8 = 2.5, rounded to 2 percent. A zero
    // unit leaves the value.
    const long double unit = side / 100.0L;
    if (to == byPixel)
        return static_cast<int>(RoundEven(unit * value));
    return unit != 0 ? static_cast<int>(RoundEven(value / unit)) : value;
}
} // namespace

QMargins ChangeBorderValue(QMargins sides, QSize output, TBorderMode from, TBorderMode to) {
    if (from != to && !output.isEmpty()) {
        sides = {ConvertWidth(sides.left(), output.width(), to),
                 ConvertWidth(sides.top(), output.height(), to),
                 ConvertWidth(sides.right(), output.width(), to),
                 ConvertWidth(sides.bottom(), output.height(), to)};
    }
    // The clamp runs even when no conversion happened, so a stored value outside the new range is
    // always pulled in.
    const TRange<int> range = TBorderInfo::SideRange(to);
    const auto hold = [range](int value) { return range.Clamp(value); };
    return {hold(sides.left()), hold(sides.top()), hold(sides.right()), hold(sides.bottom())};
}

int ChangeSimpleBorderWidth(int width, int outputWidth, TBorderMode from, TBorderMode to) {
    // Only the output width is used, so the top, bottom and left and right sides are not handled
    // here.
    if (from != to && outputWidth != 0)
        width = ConvertWidth(width, outputWidth, to);
    return TBorderInfo::SideRange(to).Clamp(width);
}
