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

class QColor;

// A colour reference with the top bit set names a system colour: its low byte is the index
// of the system colour (0 scroll bar ... 30 menu bar).
constexpr TColor SysColor(int index) {
    return 0xFF000000u | static_cast<TColor>(index & 0xFF);
}
constexpr bool IsSysColor(TColor c) {
    return (c & 0x80000000u) != 0;
}

// The red, green and blue a colour reference stands for now: a system colour is looked up in
// the application palette (see Color.cpp for the roles), anything else keeps its low three
// bytes. Reads the application palette, so call it on the GUI thread.
TColor ColorToRGB(TColor c);
// The opaque drawing colour of a colour reference (system colours resolved first).
TGPColor ColorToGPColor(TColor c);
// A drawing colour's red, green and blue as a colour reference.
TColor GPColorToColor(TGPColor c);

QColor GPColorToQColor(TGPColor c);
TGPColor QColorToGPColor(const QColor& c);
QColor ColorToQColor(TColor c);
