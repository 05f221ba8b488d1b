/*
 * Value parsers shared by the option groups: the typed option name, a bounded whole number and a
 * six-digit hexadecimal colour.
 */
#include "CliValues.h"

#include <QRegularExpression>

QString OptionName(const QCommandLineOption& option) {
    return QStringLiteral("--") + option.names().constLast();
}

std::optional<int> WholeIn(const QString& text, int low, int high) {
    bool ok = false;
    // Surrounding spaces are trimmed, so " 5 " counts as 5.
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

std::optional<std::array<int, 3>> HexRgb(QString text) {
    text = text.trimmed();
    if (text.startsWith(QLatin1Char('#')))
        text.remove(0, 1);
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{6}$"));
    if (!hex.match(text).hasMatch())
        return std::nullopt;
    // After the six-digit check the conversion cannot fail. For example, "#FF8000" yields 255, 128
    // and 0.
    const uint value = text.toUInt(nullptr, 16);
    return std::array<int, 3>{int(value >> 16) & 0xFF, int(value >> 8) & 0xFF, int(value) & 0xFF};
}
