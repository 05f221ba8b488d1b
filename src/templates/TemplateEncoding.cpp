/*
 * Converts template values to and from the text stored in template and profile files. Each encoder
 * has its decoder beside it. The table-driven pairs, for colour names and style bits, walk one
 * fixed array in both directions, so writing and reading agree.
 */
#include "templates/TemplateEncoding.h"

#include "core/NumberText.h"
#include "core/WatermarkInfo.h"

#include <array>

namespace {
struct TColorName {
    const char* Name;
    TColor Color;
};

// Searched in order, so the first entry whose colour matches names it. Reading matches names
// against the same table.
constexpr std::array<TColorName, 20> ColorNames{{
    {"clBlack", RgbToColor(0, 0, 0)},
    {"clMaroon", RgbToColor(128, 0, 0)},
    {"clGreen", RgbToColor(0, 128, 0)},
    {"clOlive", RgbToColor(128, 128, 0)},
    {"clNavy", RgbToColor(0, 0, 128)},
    {"clPurple", RgbToColor(128, 0, 128)},
    {"clTeal", RgbToColor(0, 128, 128)},
    {"clGray", RgbToColor(128, 128, 128)},
    {"clSilver", RgbToColor(192, 192, 192)},
    {"clRed", RgbToColor(255, 0, 0)},
    {"clLime", RgbToColor(0, 255, 0)},
    {"clYellow", RgbToColor(255, 255, 0)},
    {"clBlue", RgbToColor(0, 0, 255)},
    {"clFuchsia", RgbToColor(255, 0, 255)},
    {"clAqua", RgbToColor(0, 255, 255)},
    {"clWhite", RgbToColor(255, 255, 255)},
    {"clMoneyGreen", RgbToColor(192, 220, 192)},
    {"clSkyBlue", RgbToColor(166, 202, 240)},
    {"clCream", RgbToColor(255, 251, 240)},
    {"clMedGray", RgbToColor(160, 160, 164)},
}};

struct TStyleBit {
    int Flag;
    int Number;
};

// Pairs each font-style flag with its stored number. For example, bold and italic give 0x1000 +
// 0x100 = 4352, and 4352 reads back as bold and italic.
constexpr std::array<TStyleBit, 4> StyleBits{
    {{fsBold, 0x1000}, {fsItalic, 0x100}, {fsUnderline, 0x10}, {fsStrikeout, 0x1}}};
} // namespace

QString GPColorToNumber(TGPColor color) {
    // The cast to a signed 32-bit value makes colours with the top bit set come out negative.
    return QString::number(static_cast<qint32>(color));
}

std::optional<TGPColor> NumberToGPColor(const QString& text) {
    const std::optional<int> value = ParseInteger(text);
    if (!value)
        return std::nullopt;
    return static_cast<TGPColor>(*value);
}

QString ColorToText(TColor color) {
    for (const TColorName& entry : ColorNames) {
        if (entry.Color == color)
            return QString::fromLatin1(entry.Name);
    }
    // A colour with no name is written as hex, padded to eight digits: 0x404040 gives "$00404040".
    return QLatin1Char('$') + QString::number(color, 16).toUpper().rightJustified(8, u'0');
}

std::optional<TColor> TextToColor(const QString& text) {
    for (const TColorName& entry : ColorNames) {
        if (text.compare(QLatin1String(entry.Name), Qt::CaseInsensitive) == 0)
            return entry.Color;
    }
    // Text that matches no name goes to ParseInteger; text it refuses yields no colour.
    const std::optional<int> value = ParseInteger(text);
    if (!value)
        return std::nullopt;
    return static_cast<TColor>(*value);
}

int FontStyleToNumber(int fontStyle) {
    int number = 0;
    for (const TStyleBit& bit : StyleBits) {
        if (fontStyle & bit.Flag)
            number += bit.Number;
    }
    return number;
}

int NumberToFontStyle(int number) {
    int fontStyle = 0;
    for (const TStyleBit& bit : StyleBits) {
        if (number & bit.Number)
            fontStyle |= bit.Flag;
    }
    return fontStyle;
}

QString BoolToText(bool value) {
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

bool TextToBool(const QString& text) {
    return text == QLatin1String("true");
}
