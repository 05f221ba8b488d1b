#pragma once

#include <algorithm>

// A field's range and default, written once beside the field. The file readers, the panels,
// the command line and the writers all take the bounds from here.
template <class T> struct TRange {
    T Min;
    T Max;
    T Default;

    constexpr bool Contains(T value) const { return value >= Min && value <= Max; }
    constexpr T Clamp(T value) const { return std::clamp(value, Min, Max); }
};
