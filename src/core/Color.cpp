#include "core/Color.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace {
// One system colour: the palette role that plays its part on this desktop, and the colour
// used when no application (hence no palette) exists. Indices without a counterpart are black,
// as the system reports them.
struct TSysColorRole {
    QPalette::ColorGroup Group;
    QPalette::ColorRole Role;
    TColor Fallback;
};

constexpr QPalette::ColorGroup Active = QPalette::Active;
constexpr QPalette::ColorGroup Disabled = QPalette::Disabled;

constexpr std::array<TSysColorRole, 31> SysColorRoles{{
    {Active, QPalette::Mid, RgbToColor(200, 200, 200)},             // 0 scroll bar
    {Active, QPalette::Shadow, RgbToColor(0, 0, 0)},                // 1 desktop background
    {Active, QPalette::Highlight, RgbToColor(153, 180, 209)},       // 2 active caption
    {Active, QPalette::Window, RgbToColor(191, 205, 219)},          // 3 inactive caption
    {Active, QPalette::Window, RgbToColor(240, 240, 240)},          // 4 menu
    {Active, QPalette::Base, RgbToColor(255, 255, 255)},            // 5 window
    {Active, QPalette::Dark, RgbToColor(100, 100, 100)},            // 6 window frame
    {Active, QPalette::WindowText, RgbToColor(0, 0, 0)},            // 7 menu text
    {Active, QPalette::Text, RgbToColor(0, 0, 0)},                  // 8 window text
    {Active, QPalette::HighlightedText, RgbToColor(0, 0, 0)},       // 9 caption text
    {Active, QPalette::Button, RgbToColor(180, 180, 180)},          // 10 active border
    {Active, QPalette::Button, RgbToColor(244, 247, 252)},          // 11 inactive border
    {Active, QPalette::Mid, RgbToColor(171, 171, 171)},             // 12 application workspace
    {Active, QPalette::Highlight, RgbToColor(0, 120, 215)},         // 13 highlight
    {Active, QPalette::HighlightedText, RgbToColor(255, 255, 255)}, // 14 highlighted text
    {Active, QPalette::Button, RgbToColor(240, 240, 240)},          // 15 button face
    {Active, QPalette::Mid, RgbToColor(160, 160, 160)},             // 16 button shadow
    {Disabled, QPalette::Text, RgbToColor(109, 109, 109)},          // 17 grey text
    {Active, QPalette::ButtonText, RgbToColor(0, 0, 0)},            // 18 button text
    {Active, QPalette::WindowText, RgbToColor(0, 0, 0)},            // 19 inactive caption text
    {Active, QPalette::Light, RgbToColor(255, 255, 255)},           // 20 button highlight
    {Active, QPalette::Shadow, RgbToColor(105, 105, 105)},          // 21 3-D dark shadow
    {Active, QPalette::Midlight, RgbToColor(227, 227, 227)},        // 22 3-D light
    {Active, QPalette::ToolTipText, RgbToColor(0, 0, 0)},           // 23 tool tip text
    {Active, QPalette::ToolTipBase, RgbToColor(255, 255, 225)},     // 24 tool tip background
    {Active, QPalette::NoRole, RgbToColor(0, 0, 0)},                // 25 unused
    {Active, QPalette::Link, RgbToColor(0, 102, 204)},              // 26 hot-tracked item
    {Active, QPalette::Highlight, RgbToColor(185, 209, 234)},       // 27 active caption gradient
    {Active, QPalette::Window, RgbToColor(215, 228, 242)},          // 28 inactive caption gradient
    {Active, QPalette::Highlight, RgbToColor(0, 120, 215)},         // 29 menu highlight
    {Active, QPalette::Window, RgbToColor(240, 240, 240)},          // 30 menu bar
}};

TColor SystemColorToRGB(int index) {
    if (index >= static_cast<int>(SysColorRoles.size()))
        return clBlack;
    const TSysColorRole& entry = SysColorRoles[static_cast<std::size_t>(index)];
    if (entry.Role == QPalette::NoRole || qGuiApp == nullptr)
        return entry.Fallback;
    const QColor c = QGuiApplication::palette().color(entry.Group, entry.Role);
    return RgbToColor(c.red(), c.green(), c.blue());
}
} // namespace

TColor ColorToRGB(TColor c) {
    if (IsSysColor(c))
        return SystemColorToRGB(static_cast<int>(c & 0xFF));
    return c & 0x00FFFFFFu;
}

TGPColor ColorToGPColor(TColor c) {
    const TColor rgb = ColorToRGB(c);
    return MakeGPColor(255, ColorRed(rgb), ColorGreen(rgb), ColorBlue(rgb));
}

TColor GPColorToColor(TGPColor c) {
    return RgbToColor(static_cast<int>((c >> 16) & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>(c & 0xFF));
}

QColor GPColorToQColor(TGPColor c) {
    return QColor::fromRgba(c);
}

TGPColor QColorToGPColor(const QColor& c) {
    return c.rgba();
}

QColor ColorToQColor(TColor c) {
    return GPColorToQColor(ColorToGPColor(c));
}
