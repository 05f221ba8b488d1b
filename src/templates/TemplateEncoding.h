#pragma once

#include "core/Color.h"

#include <QString>

#include <optional>

// Value encodings of the template file, shared by the profile files.

// A drawing colour as its 32-bit ARGB pattern in signed decimal: opaque black is -16777216.
QString GPColorToNumber(TGPColor color);
std::optional<TGPColor> NumberToGPColor(const QString& text);

// A colour reference by its name ("clBlack", "clSkyBlue", ...) or as "$" and eight
// upper-case hexadecimal digits ("$00404040"); names are read without regard to case.
QString ColorToText(TColor color);
std::optional<TColor> TextToColor(const QString& text);

// Font style flags (TGPFontStyleFlag) as the sum of 4096 bold, 256 italic, 16 underline and
// 1 strikeout; reading tests these four bits and ignores the others.
int FontStyleToNumber(int fontStyle);
int NumberToFontStyle(int number);

// "true" or "false"; reading takes exactly "true" as true and anything else as false.
QString BoolToText(bool value);
bool TextToBool(const QString& text);
