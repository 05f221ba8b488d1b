/*
 * Frames a vips image with a solid border by enlarging its canvas and placing the picture at the
 * left and top widths. ApplyBorder takes the widths from the settings, in pixels or as percent of
 * the current picture's sides, while PreviewBorder takes the four values directly as pixels.
 */
#include "geometry/BorderManager.h"

#include <vips/vips8>

#include "core/Round.h"
#include "geometry/ImageOps.h"

namespace {
void AddBorder(vips::VImage& image, QMargins widths, TColor color) {
    const QSize size(image.width() + widths.left() + widths.right(),
                     image.height() + widths.top() + widths.bottom());
    image = ChangeCanvas(image, size, QPoint(widths.left(), widths.top()), color);
}
} // namespace

QMargins TKoBorderManager::BorderPixels(const TBorderInfo& info, QSize picture) {
    if (info.BorderMethod != byPersent)
        return {info.Left, info.Top, info.Right, info.Bottom};
    // One percent of each side, kept in long double. Example: width 250 and Left 3 give 2.5 * 3 =
    // 7.5, rounded half to even to 8.
    const long double w = picture.width() / 100.0L;
    const long double h = picture.height() / 100.0L;
    const auto part = [](long double unit, int value) {
        return static_cast<int>(RoundEven(unit * value));
    };
    return {part(w, info.Left), part(h, info.Top), part(w, info.Right), part(h, info.Bottom)};
}

void TKoBorderManager::ApplyBorder(vips::VImage& image, const TBorderInfo* info) {
    if (info == nullptr || !info->ApplyBorder)
        return;
    // The percent base is the image's size at this call, so a resample made beforehand changes the
    // pixel widths.
    AddBorder(image, BorderPixels(*info, QSize(image.width(), image.height())), info->Color);
}

void TKoBorderManager::PreviewBorder(vips::VImage& image, const TBorderInfo* info) {
    if (info == nullptr)
        return;
    AddBorder(image, QMargins(info->Left, info->Top, info->Right, info->Bottom), info->Color);
}
