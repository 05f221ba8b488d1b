/*
 * Checks the template file reader and writer. The tests cover the exact text written, round trips
 * of the sample settings compared field by field, and how present, missing and odd attributes are
 * read. Malformed or out-of-range documents must be refused with a message, while a missing file
 * is not an error. Every test makes its own TTempHome, so its files start from an empty home. The
 * colour, font-style and boolean encoding helpers are tested directly.
 */
#include "templates/TemplateEncoding.h"
#include "templates/TemplateFile.h"

#include "TemplateSamples.h"
#include "support/RecordCompare.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // An unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TResult<std::optional<TWatermarkInfo>> ReadText(const TTempHome& home, const QByteArray& xml) {
    // Each call overwrites t.xml in the home, so the cases in one test share that file.
    return ReadTemplateFile(home.writeFile(QStringLiteral("t.xml"), xml));
}

QByteArray Wrap(const QByteArray& watermarks) {
    // Wraps watermark elements in the declaration, a Template named t and the same
    // WatermarSettings element the writer produces.
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><Template Name=\"t\"><WatermarSettings>" +
           watermarks + "</WatermarSettings></Template>";
}

// Pins the exact bytes: element and attribute order, four-space indents, and the values written
// for fields left at their defaults, such as fontName Arial and edgeThickness 40.
TEST(TemplateFile, WritesTheAttributesInTheirOrder) {
    TTempHome home;
    TWatermarkInfo settings;
    settings.TwmInfo = TTextWatermarkInfo{};
    settings.TwmInfo->TextInfo.Text = {QStringLiteral("a"), QStringLiteral("b"),
                                       QStringLiteral("c")};
    settings.TwmInfo->TextInfo.FontColor = MakeGPColor(255, 255, 0, 0);
    settings.TwmInfo->TextInfo.FontStyle = fsBold | fsUnderline;
    settings.TwmInfo->Shadow = TShadowInfo{45, 5, 85, 4, RgbToColor(64, 64, 64)};
    settings.IwmInfo = TImageWatermarkInfo{};
    settings.IwmInfo->Mode = wmTile;
    settings.IwmInfo->Scale = 0.3f;
    settings.IwmInfo->Gap = 20;
    const QString path = home.path() + QStringLiteral("/Logo.xml");
    ASSERT_TRUE(WriteTemplateFile(path, QStringLiteral("Logo"), &settings).ok());
    // The manual text Align carries mode and offsets while the tiled image Align carries scale and
    // gap; floats are printed at double precision, so 0.3f appears as 0.300000011920929.
    EXPECT_EQ(ReadAll(path).toStdString(),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
              "<Template Name=\"Logo\">\n"
              "    <WatermarSettings>\n"
              "        <TextWatermark>\n"
              "            <TextInfo textLine0=\"a\" textLine1=\"b\" textLine2=\"c\" "
              "fontName=\"Arial\" fontColor=\"-65536\" fontStyle=\"4112\" fontAlign=\"0\" "
              "edgeEnable=\"true\" edgeThickness=\"40\" edgeColor=\"-1\"/>\n"
              "            <Align wrapMode=\"0\" mode=\"4\" offsetX=\"0\" offsetY=\"0\"/>\n"
              "            <Rotate rotate=\"0\"/>\n"
              "            <Scale scale=\"50\"/>\n"
              "            <Opacity opacity=\"85\"/>\n"
              "            <Shadow angle=\"45\" distance=\"5\" blur=\"4\" opacity=\"85\" "
              "color=\"$00404040\"/>\n"
              "        </TextWatermark>\n"
              "        <ImageWatermark>\n"
              "            <ImageFile imageFileName=\"\"/>\n"
              "            <Align wrapMode=\"1\" scale=\"0.300000011920929\" gap=\"20\"/>\n"
              "            <Rotate rotate=\"0\"/>\n"
              "            <Scale scale=\"0.300000011920929\"/>\n"
              "            <Opacity opacity=\"85\"/>\n"
              "        </ImageWatermark>\n"
              "    </WatermarSettings>\n"
              "</Template>\n");

    // Null settings write only an empty Template element over the same path.
    ASSERT_TRUE(WriteTemplateFile(path, QStringLiteral("Logo"), nullptr).ok());
    EXPECT_EQ(ReadAll(path).toStdString(), "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
                                           "<Template Name=\"Logo\"/>\n");
}

// There are two overloads because the image record's rotation field is named rotate.
TTextWatermarkInfo Turned(TTextWatermarkInfo info, float rotate) {
    info.Rotate = rotate;
    return info;
}

TImageWatermarkInfo Turned(TImageWatermarkInfo info, float rotate) {
    info.rotate = rotate;
    return info;
}

TEST(TemplateFile, RoundTripsFieldByField) {
    const struct {
        const char* Name;
        std::optional<TTextWatermarkInfo> Text;
        std::optional<TImageWatermarkInfo> Image;
    } cases[] = {
        {"manual text with shadow, tiled image", SampleTextWatermark(wmManual, true),
         SampleImageWatermark(wmTile)},
        {"tiled text without shadow, manual image", SampleTextWatermark(wmTile, false),
         SampleImageWatermark(wmManual)},
        {"tiled text with shadow only", SampleTextWatermark(wmTile, true), std::nullopt},
        {"manual image only", std::nullopt, SampleImageWatermark(wmManual)},
        {"neither", std::nullopt, std::nullopt},
        {"rotations dragged to fractions", Turned(SampleTextWatermark(wmManual, true), -12.3f),
         Turned(SampleImageWatermark(wmManual), 359.99f)},
    };
    TTempHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Every case overwrites the same file, so each read sees only that case.
        const TWatermarkInfo written{c.Text, c.Image};
        const QString path = home.path() + QStringLiteral("/t.xml");
        ASSERT_TRUE(WriteTemplateFile(path, QStringLiteral("t"), &written).ok());
        const auto read = ReadTemplateFile(path);
        ASSERT_TRUE(read.ok()) << read.error().toStdString();
        // allFields is false because the file keeps only the placement of the mode in use.
        ExpectSameWatermark(written, read.value(), false);
    }
}

TEST(TemplateFile, EmptyTextWritesNoLineAndReadsNone) {
    TTempHome home;
    TWatermarkInfo settings;
    settings.TwmInfo = SampleTextWatermark(wmManual, false);
    settings.TwmInfo->TextInfo.Text.clear();
    const QString path = home.path() + QStringLiteral("/t.xml");
    ASSERT_TRUE(WriteTemplateFile(path, QStringLiteral("t"), &settings).ok());
    EXPECT_FALSE(ReadAll(path).contains("textLine"));
    const auto read = ReadTemplateFile(path);
    ASSERT_TRUE(read.ok() && read.value() && read.value()->TwmInfo);
    EXPECT_TRUE(read.value()->TwmInfo->TextInfo.Text.isEmpty());
}

TEST(TemplateFile, ManualAndTiledPlacementAttributes) {
    TTempHome home;
    const QString path = home.path() + QStringLiteral("/t.xml");
    TWatermarkInfo settings{SampleTextWatermark(wmManual, false), std::nullopt};
    ASSERT_TRUE(WriteTemplateFile(path, QStringLiteral("t"), &settings).ok());
    const QByteArray manual = ReadAll(path);
    // The anchor amButtomRight is written as mode 8, and the offsets keep their signs.
    EXPECT_TRUE(
        manual.contains("<Align wrapMode=\"0\" mode=\"8\" offsetX=\"-7\" offsetY=\"12\"/>"));
    EXPECT_FALSE(manual.contains("gap="));
    settings.TwmInfo->Mode = wmTile;
    ASSERT_TRUE(WriteTemplateFile(path, QStringLiteral("t"), &settings).ok());
    const QByteArray tiled = ReadAll(path);
    // Switching the same settings to tiled swaps the offsets for scale and gap.
    EXPECT_TRUE(tiled.contains("<Align wrapMode=\"1\" scale=\"0.300000011920929\" gap=\"120\"/>"));
    EXPECT_FALSE(tiled.contains("offsetX="));
}

TEST(TemplateFile, ReadsWhatTheEncodingsSay) {
    TTempHome home;
    // textLine3 is not read when textLine2 is absent, and edgeEnable True does not count as true,
    // because only lower-case true does.
    const auto read =
        ReadText(home, Wrap("<TextWatermark><TextInfo textLine0=\"zero\" textLine1=\"one\" "
                            "textLine3=\"three\" fontColor=\"16711680\" fontStyle=\"65535\" "
                            "edgeEnable=\"True\"/><Align wrapMode=\"1\"/><Rotate rotate=\"45\"/>"
                            "<Shadow color=\"clskyblue\"/></TextWatermark>"
                            "<ImageWatermark><Scale scale=\"7\"/><Align wrapMode=\"1\"/>"
                            "<Rotate rotate=\"-90\"/></ImageWatermark>"));
    ASSERT_TRUE(read.ok() && read.value()) << read.error().toStdString();
    const TTextWatermarkInfo& text = *read.value()->TwmInfo;
    EXPECT_EQ(text.TextInfo.Text, QStringList({QStringLiteral("zero"), QStringLiteral("one")}));
    EXPECT_EQ(text.TextInfo.FontColor, 0x00FF0000u); // red with alpha 0
    // 65535 also sets bits beyond the four styles, and those are dropped.
    EXPECT_EQ(text.TextInfo.FontStyle, fsBold | fsItalic | fsUnderline | fsStrikeout);
    EXPECT_FALSE(text.TextInfo.EdgeEnable);
    EXPECT_EQ(text.Mode, wmTile);
    EXPECT_EQ(text.Scale, 10); // a tiled "Align" without "scale"
    EXPECT_EQ(text.Rotate, 45);
    ASSERT_TRUE(text.Shadow);
    // The colour name clskyblue matches clSkyBlue regardless of case.
    EXPECT_EQ(text.Shadow->Color, RgbToColor(166, 202, 240));
    // The missing angle reads as 0; on the image side, the Scale element sets 7 and then the tiled
    // Align after it, lacking a scale, sets 10.
    EXPECT_EQ(text.Shadow->Angle, 0);
    // The scale that comes last in the document wins.
    EXPECT_EQ(read.value()->IwmInfo->Scale, 10);
    EXPECT_EQ(read.value()->IwmInfo->rotate, -90);
    EXPECT_FALSE(read.value()->IwmInfo->ImageFileName.size());
}

TEST(TemplateFile, MissingAttributesTakeTheFileDefaults) {
    TTempHome home;
    // The unknown Other element is ignored rather than refusing the file.
    const auto read =
        ReadText(home, Wrap("<TextWatermark><TextInfo/><Align/><Shadow/></TextWatermark>"
                            "<ImageWatermark/><Other/>"));
    ASSERT_TRUE(read.ok() && read.value()) << read.error().toStdString();
    const TTextWatermarkInfo& text = *read.value()->TwmInfo;
    EXPECT_TRUE(text.TextInfo.Text.isEmpty());
    EXPECT_EQ(text.TextInfo.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(text.TextInfo.FontColor, MakeGPColor(255, 0, 0, 0));
    EXPECT_FALSE(text.TextInfo.EdgeEnable);
    EXPECT_EQ(text.TextInfo.EdgeThickness, 50);
    EXPECT_EQ(text.TextInfo.EdgeColor, MakeGPColor(255, 0, 0, 0));
    EXPECT_TRUE(text.TextInfo.IsPre);
    EXPECT_EQ(text.Mode, wmManual);
    EXPECT_EQ(text.Align.ModeIdx, amTopLeft);
    EXPECT_EQ(text.Scale, 0);
    EXPECT_EQ(text.Opacity, 100);
    const TShadowInfo shadow = *text.Shadow;
    // An empty Shadow element still yields a shadow, black with zero blur.
    EXPECT_EQ(shadow.Angle + shadow.Distance + shadow.Opacity, 0);
    EXPECT_EQ(shadow.Blur, 0);
    EXPECT_EQ(shadow.Color, clBlack);
    EXPECT_EQ(read.value()->IwmInfo->Opacity, 100);
}

TEST(TemplateFile, InvalidValuesRefuseTheFileWithAMessage) {
    // Each document must fail with a message. left(90) keeps the text only up to the opening
    // TextWatermark tag, so no element is closed, and the empty file fails too, unlike the missing
    // file in the next test.
    const struct {
        const char* Name;
        QByteArray Xml;
    } cases[] = {
        {"rotation not a number",
         Wrap("<TextWatermark><Rotate rotate=\"45deg\"/></TextWatermark>")},
        {"scale not a number", Wrap("<ImageWatermark><Scale scale=\"big\"/></ImageWatermark>")},
        {"infinite scale", Wrap("<ImageWatermark><Scale scale=\"1e999\"/></ImageWatermark>")},
        {"empty opacity", Wrap("<ImageWatermark><Opacity opacity=\"\"/></ImageWatermark>")},
        {"colour name as number",
         Wrap("<TextWatermark><TextInfo fontColor=\"red\"/></TextWatermark>")},
        {"unknown colour name",
         Wrap("<TextWatermark><Shadow color=\"clNoSuch\"/></TextWatermark>")},
        {"wrap mode out of range", Wrap("<TextWatermark><Align wrapMode=\"2\"/></TextWatermark>")},
        {"anchor out of range", Wrap("<TextWatermark><Align mode=\"9\"/></TextWatermark>")},
        {"alignment out of range",
         Wrap("<TextWatermark><TextInfo fontAlign=\"3\"/></TextWatermark>")},
        {"truncated", Wrap("<TextWatermark><TextInfo textLine0=\"a\"").left(90)},
        {"entity bomb", "<?xml version=\"1.0\"?><!DOCTYPE Template [<!ENTITY a \"aaaaaaaa\">"
                        "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><Template Name=\"&b;\"/>"},
        {"binary", QByteArray("\x89PNG\r\n\x1a\n\0\0\0", 11)},
        {"empty file", ""},
    };
    TTempHome home;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto read = ReadText(home, c.Xml);
        // Inside the loop, ASSERT ends the whole test at the first case that reads as valid.
        ASSERT_FALSE(read.ok());
        EXPECT_FALSE(read.error().isEmpty());
    }
}

TEST(TemplateFile, MissingFileGivesNoSettingsAndNoError) {
    TTempHome home;
    const auto read = ReadTemplateFile(home.path() + QStringLiteral("/none.xml"));
    ASSERT_TRUE(read.ok()) << read.error().toStdString();
    EXPECT_FALSE(read.value());
}

TEST(TemplateEncoding, ColoursAndStyles) {
    // Colours are written as signed 32-bit decimals of alpha, red, green and blue: opaque red is
    // 0xFFFF0000, which reads as -65536.
    EXPECT_EQ(GPColorToNumber(MakeGPColor(255, 255, 0, 0)), QStringLiteral("-65536"));
    EXPECT_EQ(GPColorToNumber(MakeGPColor(255, 0, 0, 0)), QStringLiteral("-16777216"));
    EXPECT_EQ(GPColorToNumber(MakeGPColor(255, 255, 255, 255)), QStringLiteral("-1"));
    EXPECT_EQ(FontStyleToNumber(fsBold | fsItalic), 4352);
    EXPECT_EQ(FontStyleToNumber(fsBold | fsUnderline), 4112);
    // Bits 0x2 and 0x20 stand for no style and are dropped on reading.
    EXPECT_EQ(NumberToFontStyle(4112 | 0x2 | 0x20), fsBold | fsUnderline);

    // Named colours map both ways; other colours are written as $00 followed by hex digits with
    // blue first, so RgbToColor(1, 2, 3) becomes $00030201.
    const struct {
        TColor Color;
        const char* Text;
    } colors[] = {{RgbToColor(0, 0, 0), "clBlack"},
                  {RgbToColor(128, 0, 0), "clMaroon"},
                  {RgbToColor(192, 220, 192), "clMoneyGreen"},
                  {RgbToColor(166, 202, 240), "clSkyBlue"},
                  {RgbToColor(255, 251, 240), "clCream"},
                  {RgbToColor(160, 160, 164), "clMedGray"},
                  {RgbToColor(255, 255, 255), "clWhite"},
                  {RgbToColor(64, 64, 64), "$00404040"},
                  {RgbToColor(1, 2, 3), "$00030201"}};
    for (const auto& c : colors) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(ColorToText(c.Color), QString::fromLatin1(c.Text));
        EXPECT_EQ(TextToColor(QString::fromLatin1(c.Text)), c.Color);
    }
    // Names match regardless of case, and clBtnFace gives nullopt.
    EXPECT_EQ(TextToColor(QStringLiteral("CLRED")), RgbToColor(255, 0, 0));
    EXPECT_EQ(TextToColor(QStringLiteral("clBtnFace")), std::nullopt);
    // TextToBool accepts only the exact word true, so True and 1 are both false.
    EXPECT_TRUE(TextToBool(QStringLiteral("true")));
    EXPECT_FALSE(TextToBool(QStringLiteral("True")));
    EXPECT_FALSE(TextToBool(QStringLiteral("1")));
}

TEST(TemplateFile, AValueXmlCannotHoldIsNotWritten) {
    TTempHome home;
    const QString path = home.writeFile(QStringLiteral("t.xml"), "old");
    TWatermarkInfo settings{std::nullopt, SampleImageWatermark(wmManual)};
    settings.IwmInfo->ImageFileName = QStringLiteral("/logos/a\x01.png");
    // The \x01 in the file name has no XML form, so writing fails and the earlier content stays.
    EXPECT_FALSE(WriteTemplateFile(path, QStringLiteral("t"), &settings).ok());
    EXPECT_EQ(ReadAll(path), QByteArray("old"));
}
} // namespace
