#pragma once

// Fractions of a picture's width (x) and height (y) that are blank margin added by the
// resize canvas or the border; the watermarks are placed on the rest.
struct TBlankScale {
    float x = 0; // 0..1
    float y = 0; // 0..1
};
