#pragma once

#include <cmath>

// "Round" of the program: nearest integer, halves to the even neighbour, computed in
// extended precision. The default floating-point rounding mode is round-to-nearest-even.
inline long long RoundEven(long double value) {
    return static_cast<long long>(std::nearbyintl(value));
}
