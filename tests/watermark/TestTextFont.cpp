/*
 * Tests AvailableFontStyle, which combines the faces a family has with the asked style flags into
 * the style to draw. The tests also use FontFaces on installed families. The parameterised cases
 * feed face lists directly, while the last two tests read real families and skip when none fits.
 */
#include "watermark/TextFont.h"

#include "core/WatermarkInfo.h"
#include "watermark/FontFixtures.h"

#include <gtest/gtest.h>

namespace {
constexpr int Regular = 0;
constexpr int Bold = fsBold;
constexpr int Italic = fsItalic;
// Style flags combine by bitwise or; fsUnderline and fsStrikeout ride along with the face flags.
constexpr int BoldItalic = fsBold | fsItalic;

struct StyleCase {
    const char* Name;
    QList<int> Faces;
    int Asked;
    int Style;
};

void PrintTo(const StyleCase& c, std::ostream* os) {
    *os << c.Name;
}

class FontStyle : public testing::TestWithParam<StyleCase> {};

// A family without a regular face gets a style it has; asked flags count when a face of the
// family can be drawn with them.
TEST_P(FontStyle, TakesAStyleTheFamilyHas) {
    EXPECT_EQ(AvailableFontStyle(GetParam().Faces, GetParam().Asked), GetParam().Style);
}

INSTANTIATE_TEST_SUITE_P(
    Faces, FontStyle,
    testing::Values(
        StyleCase{
            "FullFamilyAsAsked", {Regular, Bold, Italic, BoldItalic}, Bold | Italic, Bold | Italic},
        StyleCase{"RegularOnlyMakesBoldAndLines",
                  {Regular},
                  Bold | fsUnderline | fsStrikeout,
                  Bold | fsUnderline | fsStrikeout},
        StyleCase{"BoldOnlyIsBold", {Bold}, Regular, Bold},
        StyleCase{"BoldOnlySlantsAndUnderlinesTheBold",
                  {Bold},
                  Italic | fsUnderline,
                  Bold | Italic | fsUnderline},
        StyleCase{"ItalicOnlyRefusesUpright", {Italic, BoldItalic}, Regular, Italic},
        StyleCase{"ItalicOnlyIsItalic", {Italic}, Regular, Italic},
        StyleCase{"ItalicOnlyMakesItsBold", {Italic}, Bold, Bold | Italic},
        StyleCase{
            "BoldItalicOnlyKeepsAskedLines", {BoldItalic}, fsUnderline, BoldItalic | fsUnderline},
        StyleCase{"UnknownFacesKeepTheAsked", {}, Italic | fsStrikeout, Italic | fsStrikeout}),
    [](const testing::TestParamInfo<StyleCase>& info) { return info.param.Name; });

TEST(TextFont, FamilyWithoutARegularFaceIsDrawnInAStyleItHas) {
    const QString family = FamilyWithoutRegularFace();
    if (family.isEmpty())
        GTEST_SKIP() << "no family without a regular face";
    const QList<int> faces = FontFaces(family);
    ASSERT_FALSE(faces.isEmpty());
    ASSERT_FALSE(faces.contains(Regular));
    const int style = AvailableFontStyle(faces, Regular);
    EXPECT_NE(style, Regular) << family.toStdString();
    // Masking with BoldItalic drops any line flags, so the result is compared against real face
    // flags.
    EXPECT_TRUE(faces.contains(style & BoldItalic)) << family.toStdString();
}

TEST(TextFont, FullFamilyHasItsFourFaces) {
    const QList<int> faces = FontFaces(QStringLiteral("Liberation Sans"));
    if (faces.isEmpty())
        GTEST_SKIP() << "Liberation Sans is not installed";
    for (const int face : {Regular, Bold, Italic, BoldItalic})
        EXPECT_TRUE(faces.contains(face)) << face;
}
} // namespace
