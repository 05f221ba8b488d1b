/*
 * Checks ParseInteger, which reads decimal or "$"/"0x" hexadecimal text into a 32-bit int and
 * refuses anything else. It also checks FormatReal and ParseReal, which write and read reals with
 * a point whatever the default locale.
 */
#include "core/NumberText.h"

#include "support/TestPrinters.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {
// Up to eight hex digits are taken as the int's bits, so "$FFFFFFFF" is -1, while decimal text
// past INT32_MAX is refused.
TEST(NumberText, ParseInteger) {
    const struct {
        const char* Text;
        std::optional<int> Expected;
    } cases[] = {
        {"0", 0},
        {"-12", -12},
        {"+7", 7},
        {" 100 ", 100},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"$10", 16},
        {"0x1F", 31},
        {"0XfF", 255},
        {"-$10", -16},
        {"$FFFFFFFF", -1},
        {"$FF000000", -16777216},
        {"2147483648", std::nullopt},
        {"$100000000", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"$", std::nullopt},
        {"1.5", std::nullopt},
        {"12abc", std::nullopt},
        {"1 2", std::nullopt},
        {"\xd9\xa3", std::nullopt}, // an Arabic-Indic digit is not a decimal digit here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ParseInteger(QString::fromUtf8(c.Text)), c.Expected);
    }
}

TEST(NumberText, RealsUseThePointWhateverTheLocale) {
    // The German locale writes a comma, so the point in these results shows the locale is not
    // used.
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(FormatReal(10), QStringLiteral("10"));
    EXPECT_EQ(FormatReal(1.5), QStringLiteral("1.5"));
    // The float is widened to double and written with 15 significant digits, enough to show its
    // binary error and to read back the same float.
    EXPECT_EQ(FormatReal(0.3f), QStringLiteral("0.300000011920929"));
    EXPECT_EQ(FormatReal(-45), QStringLiteral("-45"));
    EXPECT_EQ(ParseReal(QStringLiteral("1.5")), 1.5);
    EXPECT_EQ(ParseReal(QStringLiteral(" -2 ")), -2.0);
    EXPECT_EQ(ParseReal(QStringLiteral("1,5")), std::nullopt);
    QLocale::setDefault(QLocale::c());
    for (const char* bad : {"", "abc", "nan", "inf", "-inf", "1e999", "1.5x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(ParseReal(QString::fromLatin1(bad)), std::nullopt);
    }
    // A 32-bit value survives the trip through its text.
    for (const float value : {0.3f, 1.0f / 3.0f, 123456.789f, 1e-7f, 3.4e38f}) {
        SCOPED_TRACE(value);
        EXPECT_EQ(static_cast<float>(*ParseReal(FormatReal(value))), value);
    }
}

} // namespace
