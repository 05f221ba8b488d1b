/*
 * Computes the fraction of each canvas side that the picture fills once the border is added, and
 * exchanges the two fractions when a turn puts the picture on its side.
 */
#include "geometry/BlankScale.h"

#include "core/Round.h"

#include <utility>

TBlankScale BorderBlankScale(QSize picture, QSize bordered, QSize resize) {
    const int canvasW = resize.width() + bordered.width() - picture.width();
    const int canvasH = resize.height() + bordered.height() - picture.height();
    TBlankScale scale;
    // A zero canvas side keeps that fraction's default instead of dividing by zero. Example:
    // picture 100, bordered 120, resize 200 gives canvas 220 and x = 100/220, about 0.4545.
    if (canvasW != 0)
        scale.x = static_cast<float>(static_cast<double>(canvasW - bordered.width()) / canvasW);
    if (canvasH != 0)
        scale.y = static_cast<float>(static_cast<double>(canvasH - bordered.height()) / canvasH);
    return scale;
}

TBlankScale RotateBlankScale(TBlankScale scale, float angle) {
    // Example: 90.4 rounds to 90 and swaps; 180 keeps the order; -90 % 180 is -90, so it also
    // swaps.
    if (RoundEven(angle) % 180 != 0)
        std::swap(scale.x, scale.y);
    return scale;
}
