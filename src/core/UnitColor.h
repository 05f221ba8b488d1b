#pragma once

#include <QtGlobal>

// Colour reference as the colour buttons deliver it: 0x00BBGGRR; a set top byte names a
// system colour.
using TColor = quint32;
// Drawing colour: 0xAARRGGBB.
using TGPColor = quint32;

constexpr TColor clBlack = 0x00000000;
constexpr TColor clWhite = 0x00FFFFFF;

constexpr TColor RgbToColor(int r, int g, int b) {
    return static_cast<TColor>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr int ColorRed(TColor c) {
    return static_cast<int>(c & 0xFF);
}
constexpr int ColorGreen(TColor c) {
    return static_cast<int>((c >> 8) & 0xFF);
}
constexpr int ColorBlue(TColor c) {
    return static_cast<int>((c >> 16) & 0xFF);
}

constexpr TGPColor MakeGPColor(int a, int r, int g, int b) {
    return (static_cast<TGPColor>(a & 0xFF) << 24) | (static_cast<TGPColor>(r & 0xFF) << 16) |
           (static_cast<TGPColor>(g & 0xFF) << 8) | static_cast<TGPColor>(b & 0xFF);
}
