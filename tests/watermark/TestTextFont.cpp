#include "watermark/UnitTextFont.h"

#include "core/UnitWatermarkInfo.h"

#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>

#include <gtest/gtest.h>

namespace {
constexpr int Regular = 0;
constexpr int Bold = fsBold;
constexpr int Italic = fsItalic;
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

bool HasRegularFace(const QString& family) {
    return FontFaces(family).contains(Regular);
}

// An installed family without a regular face, or one made for the test from a bold face of
// the machine's fonts under a family name of its own; empty when there is neither.
QString FamilyWithoutRegularFace() {
    for (const QString& family : QFontDatabase::families()) {
        if (!FontFaces(family).isEmpty() && !HasRegularFace(family))
            return family;
    }
    const QByteArray name = "Liberation Sans";
    const QByteArray renamed = "OrvelleBoldOnly";
    QDirIterator files(QStringLiteral("/usr/share/fonts"),
                       {QStringLiteral("LiberationSans-Bold.ttf")}, QDir::Files,
                       QDirIterator::Subdirectories);
    if (!files.hasNext())
        return {};
    QFile file(files.next());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray data = file.readAll();
    // The name table holds the family in single bytes and in UTF-16; both keep their length.
    data.replace(name, renamed);
    const auto wide = [](const QByteArray& text) {
        QByteArray utf16;
        for (const char c : text)
            utf16.append('\0').append(c);
        return utf16;
    };
    data.replace(wide(name), wide(renamed));
    const int id = QFontDatabase::addApplicationFontFromData(data);
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    return families.isEmpty() ? QString() : families.first();
}

TEST(TextFont, FamilyWithoutARegularFaceIsDrawnInAStyleItHas) {
    const QString family = FamilyWithoutRegularFace();
    if (family.isEmpty())
        GTEST_SKIP() << "no family without a regular face";
    const QList<int> faces = FontFaces(family);
    ASSERT_FALSE(faces.isEmpty());
    ASSERT_FALSE(HasRegularFace(family));
    const int style = AvailableFontStyle(faces, Regular);
    EXPECT_NE(style, Regular) << family.toStdString();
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
