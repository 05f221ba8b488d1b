/*
 * Checks how a TColor becomes an opaque drawing colour. Plain values carry red in their low byte,
 * and a set top bit names a system colour resolved from the application palette. Conversions
 * between TColor, TGPColor and QColor keep their channels.
 */
#include "core/Color.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

namespace {
TEST(Color, ReferencesBecomeOpaqueDrawingColours) {
    struct Case {
        const char* Name;
        TColor Color;
        TGPColor Expected;
    };
    // Traced through Mixed, RgbToColor(0x12, 0x34, 0x56) must yield 0xFF123456, with 0xFF as alpha
    // and red first; 0x01563412 has the same low bytes and gives the same result.
    for (const Case& c : {Case{"Black", clBlack, 0xFF000000u},
                          Case{"RedInTheLowByte", RgbToColor(255, 0, 0), 0xFFFF0000u},
                          Case{"Mixed", RgbToColor(0x12, 0x34, 0x56), 0xFF123456u},
                          // Only a set top bit names a system colour; other top bytes are
                          // ignored.
                          Case{"PaletteIndexByte", 0x01563412u, 0xFF123456u},
                          Case{"UnknownSystemIndex", SysColor(99), 0xFF000000u}}) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ColorToGPColor(c.Color), c.Expected);
    }
}

TEST(Color, SystemColoursFollowTheApplicationPalette) {
    const QPalette palette = QGuiApplication::palette();
    const auto expected = [](const QColor& c) {
        return MakeGPColor(255, c.red(), c.green(), c.blue());
    };
    EXPECT_EQ(ColorToGPColor(SysColor(15)), expected(palette.color(QPalette::Button)));
    EXPECT_EQ(ColorToGPColor(SysColor(5)), expected(palette.color(QPalette::Base)));
    EXPECT_EQ(ColorToGPColor(SysColor(13)), expected(palette.color(QPalette::Highlight)));
    EXPECT_EQ(ColorToGPColor(SysColor(8)), expected(palette.color(QPalette::Text)));
    // ColorToRGB resolves the system colour, so its result no longer carries the system bit.
    EXPECT_FALSE(IsSysColor(ColorToRGB(SysColor(15))));
}

TEST(Color, ConversionsRoundTrip) {
    // Alpha 0x80 is dropped on the way to a TColor but kept through a QColor and back.
    EXPECT_EQ(GPColorToColor(0x80123456u), RgbToColor(0x12, 0x34, 0x56));
    EXPECT_EQ(QColorToGPColor(GPColorToQColor(0x80123456u)), 0x80123456u);
    EXPECT_EQ(ColorToQColor(RgbToColor(1, 2, 3)), QColor(1, 2, 3));
}
} // namespace
