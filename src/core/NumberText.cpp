/*
 * Parses integers and reals from text independent of locale, and formats reals back. ParseInteger
 * strips the sign and the hex prefix, then hands the digits to ParseDigits, which works in 64 bits
 * so that a 32-bit overflow can be seen.
 */
#include "core/NumberText.h"

#include <cmath>
#include <cstdint>

namespace {
constexpr int MaxHexDigits = 8;

int DigitValue(QChar ch) {
    const char16_t c = ch.unicode();
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

std::optional<std::int64_t> ParseDigits(QStringView digits, int base) {
    if (digits.isEmpty() || (base == 16 && digits.size() > MaxHexDigits))
        return std::nullopt;
    std::int64_t value = 0;
    for (const QChar ch : digits) {
        const int digit = DigitValue(ch);
        if (digit < 0 || digit >= base)
            return std::nullopt;
        value = value * base + digit;
        // Stopping above 0xFFFFFFFF keeps the 64-bit sum from overflowing on long input; decimal
        // text up to that bound reaches ParseInteger's own range check.
        if (value > 0xFFFFFFFFLL)
            return std::nullopt;
    }
    return value;
}
} // namespace

std::optional<int> ParseInteger(const QString& text) {
    QStringView rest = QStringView(text).trimmed();
    bool negative = false;
    // The sign comes before any prefix: "-$10" is accepted, "$-10" is not.
    if (rest.startsWith(QLatin1Char('-')) || rest.startsWith(QLatin1Char('+'))) {
        negative = rest.front() == QLatin1Char('-');
        rest = rest.mid(1);
    }
    int base = 10;
    if (rest.startsWith(QLatin1Char('$'))) {
        base = 16;
        rest = rest.mid(1);
    } else if (rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        rest = rest.mid(2);
    }
    const std::optional<std::int64_t> magnitude = ParseDigits(rest, base);
    if (!magnitude)
        return std::nullopt;
    if (base == 16) {
        const auto pattern = static_cast<std::int32_t>(static_cast<std::uint32_t>(*magnitude));
        // Negation wraps on the 32-bit pattern: "-$1" gives 0 - 1 = 0xFFFFFFFF, read as -1, and
        // "-$FFFFFFFF" gives 1.
        return negative ? static_cast<int>(0u - static_cast<std::uint32_t>(pattern)) : pattern;
    }
    const std::int64_t value = negative ? -*magnitude : *magnitude;
    // Decimal text is range-checked after the sign is applied, so "-2147483648" passes and
    // "2147483648" does not.
    if (value < INT32_MIN || value > INT32_MAX)
        return std::nullopt;
    return static_cast<int>(value);
}

std::optional<double> ParseReal(const QString& text) {
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString FormatReal(double value) {
    return QString::number(value, 'g', 15);
}
