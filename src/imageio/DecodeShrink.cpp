/*
 * Picks the power-of-two decode shrink that still leaves the filter at least MinFilterShrink of
 * the reduction: for a reduction of 8, the result is 4, since 8 < 2·4·1.5.
 */
#include "imageio/DecodeShrink.h"

#include <algorithm>

int DecodeShrink(QSize full, QSize needed) {
    if (needed.width() <= 0 || needed.height() <= 0)
        return 1;
    const double reduction = std::min(static_cast<double>(full.width()) / needed.width(),
                                      static_cast<double>(full.height()) / needed.height());
    int shrink = 1;
    while (shrink < MaxDecodeShrink && reduction >= 2 * shrink * MinFilterShrink)
        shrink *= 2;
    return shrink;
}
