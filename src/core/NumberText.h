#pragma once

#include <QString>

#include <optional>

// Numbers as the program's own files hold them, whatever the locale.

// Optional sign, then decimal digits, or hexadecimal digits after "$" or "0x"; blanks around
// the number are allowed. Decimal text must fit 32 bits; hexadecimal text of up to eight
// digits wraps as a 32-bit pattern ("$FFFFFFFF" is -1). Empty for anything else.
std::optional<int> ParseInteger(const QString& text);

// A finite decimal real with "." as separator; empty for anything else (also "nan", "inf").
std::optional<double> ParseReal(const QString& text);

// The shortest general text of up to 15 significant digits with ".": 10, 1.5, and
// 0.300000011920929 for a 32-bit 0.3.
QString FormatReal(double value);
