/*
 * Tests the watermark option group on its own. Apply registers only this group's options on a
 * fresh parser, parses the arguments and applies the result to a TCliRequest, whose Job.PWMInfo
 * the group creates or edits. The tests cover four things: no options leave that record empty,
 * --text and --image-watermark alone give the values of default-built records, each option reaches
 * its field, and options change single values of a record that is already there. A table then
 * checks the wording of refusals. The fixture writes a 40x20 black RGB PNG to use as the image
 * watermark.
 */
#include "CliWatermarkOptions.h"

#include "support/TempHome.h"

#include <QCommandLineParser>
#include <QFile>

#include <vips/vips8>

#include <gtest/gtest.h>

namespace {
// Parses the arguments with the watermark group alone and applies them to `request`.
TResult<> Apply(const QStringList& arguments, TCliRequest& request) {
    // QCommandLineParser treats the first argument as the program name, so "orvelle-cli" is put in
    // front. An unknown option fails here, and the parser's own text becomes the failure, so
    // apply() only sees lines that parsed.
    QCommandLineParser parser;
    TCliWatermarkOptions group;
    group.addOptions(parser);
    if (!parser.parse(QStringList{QStringLiteral("orvelle-cli")} + arguments))
        return TFailure{parser.errorText()};
    return group.apply(parser, request);
}

class CliWatermarkOptions : public testing::Test {
protected:
    TTempHome home;
    QString logo;
    void SetUp() override {
        // Three bands give an RGB picture. It is the only valid picture file that the
        // image-watermark cases point at.
        vips::VImage::black(40, 20, vips::VImage::option()->set("bands", 3))
            .write_to_file(QFile::encodeName(home.path() + QStringLiteral("/logo.png")));
        logo = home.path() + QStringLiteral("/logo.png");
    }
    // The request is taken by value, so each call starts from the record it is given, or from an
    // empty one. A failed apply is only EXPECTed, so the call still returns a default
    // TWatermarkInfo and the field checks then fail next to the printed error.
    TWatermarkInfo applied(const QStringList& arguments, TCliRequest request = {}) {
        const TResult<> result = Apply(arguments, request);
        EXPECT_TRUE(result.ok()) << result.error().toStdString();
        return request.Job.PWMInfo.value_or(TWatermarkInfo());
    }
};

TEST_F(CliWatermarkOptions, NoOptionsNoWatermark) {
    TCliRequest request;
    ASSERT_TRUE(Apply({}, request).ok());
    EXPECT_FALSE(request.Job.PWMInfo.has_value());
}

// --text and --image-watermark alone give the watermarks of a fresh window.
TEST_F(CliWatermarkOptions, DefaultsAreTheFreshSetUp) {
    // The C++ literal holds a backslash followed by n. The option splits the text there into the
    // two lines "Hello" and "World".
    const TWatermarkInfo info = applied({QStringLiteral("--text"), QStringLiteral("Hello\\nWorld"),
                                         QStringLiteral("--image-watermark"), logo});
    ASSERT_TRUE(info.TwmInfo && info.IwmInfo);
    // A default-built record supplies the expected font name and colour, so this test follows the
    // record's own defaults rather than fixed values.
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("Hello"), QStringLiteral("World")};
    const TTextWatermarkInfo& tw = *info.TwmInfo;
    EXPECT_EQ(tw.TextInfo.Text, text.TextInfo.Text);
    EXPECT_EQ(tw.TextInfo.FontName, text.TextInfo.FontName);
    EXPECT_EQ(tw.TextInfo.FontStyle, 0);
    EXPECT_EQ(tw.TextInfo.FontColor, text.TextInfo.FontColor);
    EXPECT_TRUE(tw.TextInfo.EdgeEnable);
    // The fresh text watermark: outline on at thickness 40, centred, placed manually, scale 50,
    // opacity 85. The image watermark shares the scale, opacity and anchor.
    EXPECT_EQ(tw.TextInfo.EdgeThickness, 40);
    EXPECT_FALSE(tw.Shadow.has_value());
    EXPECT_EQ(tw.Align.ModeIdx, amCenter);
    EXPECT_EQ(tw.Mode, wmManual);
    EXPECT_EQ(tw.Scale, 50);
    EXPECT_EQ(tw.Opacity, 85);
    EXPECT_EQ(info.IwmInfo->ImageFileName, logo);
    EXPECT_EQ(info.IwmInfo->Scale, 50);
    EXPECT_EQ(info.IwmInfo->Opacity, 85);
    EXPECT_EQ(info.IwmInfo->Align.ModeIdx, amCenter);
}

TEST_F(CliWatermarkOptions, EveryOptionSetsItsField) {
    // The shadow string is read as angle, distance, blur, opacity and colour, with blur in tenths,
    // so 90,10,55,50,0000FF gives blur 5.5. The outline takes COLOUR:THICKNESS, and colours are
    // accepted in lower case and with a leading '#'.
    const TWatermarkInfo info = applied(
        {QStringLiteral("--text=© {Original_Name}"), QStringLiteral("--font=Arial"),
         QStringLiteral("--bold"), QStringLiteral("--strikeout"), QStringLiteral("--color=#FF8000"),
         QStringLiteral("--align=right"), QStringLiteral("--outline=00ff00:12.5"),
         QStringLiteral("--shadow=90,10,55,50,0000FF"),
         QStringLiteral("--text-anchor=bottom-right"), QStringLiteral("--text-offset=-5,-3"),
         QStringLiteral("--text-scale=33.5"), QStringLiteral("--text-rotate=45"),
         QStringLiteral("--text-opacity=70"), QStringLiteral("--image-watermark=") + logo,
         QStringLiteral("--image-tile"), QStringLiteral("--image-gap=100"),
         QStringLiteral("--image-rotate=30"), QStringLiteral("--image-opacity=0")});
    ASSERT_TRUE(info.TwmInfo && info.IwmInfo);
    const TTextWatermarkInfo& tw = *info.TwmInfo;
    EXPECT_EQ(tw.TextInfo.Text, QStringList{QStringLiteral("© {Original_Name}")});
    EXPECT_EQ(tw.TextInfo.FontName, QStringLiteral("Arial"));
    EXPECT_EQ(tw.TextInfo.FontStyle, fsBold | fsStrikeout);
    // MakeGPColor takes alpha first; an option colour always comes out opaque with alpha 255.
    EXPECT_EQ(tw.TextInfo.FontColor, MakeGPColor(255, 0xFF, 0x80, 0x00));
    EXPECT_EQ(tw.TextInfo.FontAlign, saRight);
    EXPECT_TRUE(tw.TextInfo.EdgeEnable);
    EXPECT_EQ(tw.TextInfo.EdgeColor, MakeGPColor(255, 0, 0xFF, 0));
    EXPECT_FLOAT_EQ(tw.TextInfo.EdgeThickness, 12.5f);
    ASSERT_TRUE(tw.Shadow);
    EXPECT_EQ(tw.Shadow->Angle, 90);
    EXPECT_EQ(tw.Shadow->Distance, 10);
    EXPECT_FLOAT_EQ(tw.Shadow->Blur, 5.5f);
    EXPECT_EQ(tw.Shadow->Opacity, 50);
    EXPECT_EQ(tw.Shadow->Color, RgbToColor(0, 0, 0xFF));
    EXPECT_EQ(tw.Align.ModeIdx, amButtomRight);
    EXPECT_EQ(tw.Align.OffsetX, -5);
    EXPECT_EQ(tw.Align.OffsetY, -3);
    EXPECT_FLOAT_EQ(tw.Scale, 33.5f);
    EXPECT_FLOAT_EQ(tw.Rotate, 45);
    EXPECT_EQ(tw.Opacity, 70);
    const TImageWatermarkInfo& iw = *info.IwmInfo;
    EXPECT_EQ(iw.Mode, wmTile);
    EXPECT_EQ(iw.Scale, 30); // the fresh tile scale
    EXPECT_EQ(iw.Gap, 100);
    EXPECT_FLOAT_EQ(iw.rotate, 30);
    EXPECT_EQ(iw.Opacity, 0);

    // With --text-tile, an explicit --text-scale of 12 is kept and not replaced by a tile scale.
    EXPECT_EQ(applied({QStringLiteral("--text=a"), QStringLiteral("--text-tile"),
                       QStringLiteral("--text-scale=12")})
                  .TwmInfo->Scale,
              12);
    // --no-outline turns off the outline that a fresh text watermark has on.
    EXPECT_FALSE(applied({QStringLiteral("--text=a"), QStringLiteral("--no-outline")})
                     .TwmInfo->TextInfo.EdgeEnable);
}

// A profile or template filled the records first: options change single values only.
TEST_F(CliWatermarkOptions, OptionsChangeTheRecordsInTheJob) {
    TCliRequest profile;
    TTextWatermarkInfo text;
    text.TextInfo.Text = {QStringLiteral("From the profile")};
    text.TextInfo.FontColor = MakeGPColor(255, 1, 2, 3);
    text.TextInfo.EdgeThickness = 70;
    text.Shadow = TShadowInfo{10, 20, 40, 3.0f, RgbToColor(9, 9, 9)};
    text.Mode = wmTile;
    text.Scale = 15;
    text.Gap = 60;
    // The profile fills only the text record, so the test can check that the options do not add an
    // image watermark.
    profile.Job.PWMInfo = TWatermarkInfo{text, std::nullopt};

    // Only the values these options name may change. --outline without ":THICK" keeps thickness
    // 70, and a two-field --shadow keeps the profile's blur, opacity and colour. --text-tile on a
    // record that is already tiled keeps its scale 15 and gap 60.
    const TWatermarkInfo info =
        applied({QStringLiteral("--text-opacity=40"), QStringLiteral("--shadow=200,7"),
                 QStringLiteral("--outline=FF0000"), QStringLiteral("--text-tile")},
                profile);
    ASSERT_TRUE(info.TwmInfo);
    EXPECT_FALSE(info.IwmInfo);
    const TTextWatermarkInfo& tw = *info.TwmInfo;
    EXPECT_EQ(tw.TextInfo.Text, text.TextInfo.Text);
    EXPECT_EQ(tw.TextInfo.FontColor, text.TextInfo.FontColor);
    EXPECT_EQ(tw.TextInfo.EdgeColor, MakeGPColor(255, 255, 0, 0));
    EXPECT_EQ(tw.TextInfo.EdgeThickness, 70);
    EXPECT_EQ(tw.Opacity, 40);
    EXPECT_EQ(tw.Mode, wmTile);
    EXPECT_EQ(tw.Scale, 15);
    EXPECT_EQ(tw.Gap, 60);
    ASSERT_TRUE(tw.Shadow);
    EXPECT_EQ(tw.Shadow->Angle, 200);
    EXPECT_EQ(tw.Shadow->Distance, 7);
    EXPECT_EQ(tw.Shadow->Blur, 3.0f);
    EXPECT_EQ(tw.Shadow->Opacity, 40);
    EXPECT_EQ(tw.Shadow->Color, RgbToColor(9, 9, 9));
}

TEST_F(CliWatermarkOptions, BadValuesAreUsageErrors) {
    // writeFile returns the path of the text file, which the "not a picture" case passes as an
    // image watermark.
    const QString text = home.writeFile(QStringLiteral("notes.png"), "not a picture");
    const struct {
        const char* Name;
        QStringList Arguments;
        const char* Error;
    } cases[] = {
        {"font without text", {"--font=Arial"}, "--font needs a text watermark: add --text"},
        {"placement without text", {"--text-scale=10"}, "--text-scale needs a text watermark"},
        {"placement without image", {"--image-opacity=50"}, "needs an image watermark"},
        {"empty text", {"--text=\\n"}, "--text wants a text"},
        {"unknown font", {"--text=a", "--font=No Such Family Here"}, "no font family"},
        {"colour", {"--text=a", "--color=red"}, "--color wants RRGGBB, not 'red'"},
        {"alignment", {"--text=a", "--align=justify"}, "--align wants one of left, center"},
        {"outline colour", {"--text=a", "--outline=FFF"}, "--outline wants RRGGBB"},
        {"outline thickness", {"--text=a", "--outline=FFFFFF:101"}, "--outline wants"},
        {"outline both ways",
         {"--text=a", "--outline=FFFFFF", "--no-outline"},
         "--outline and --no-outline exclude each other"},
        {"shadow angle", {"--text=a", "--shadow=400"}, "--shadow wants ANGLE"},
        {"shadow fields", {"--text=a", "--shadow=1,2,3,4,000000,6"}, "--shadow wants"},
        {"shadow gap", {"--text=a", "--shadow=1,,3"}, "--shadow wants"},
        {"anchor", {"--text=a", "--text-anchor=middle"}, "--text-anchor wants one of top-left"},
        {"offset pair", {"--text=a", "--text-offset=5"}, "--text-offset wants X,Y"},
        {"image offset", {"--image-watermark=LOGO", "--image-offset=101,0"}, "from -100 to 100"},
        {"scale", {"--text=a", "--text-scale=0"}, "--text-scale wants a number from 1 to 100"},
        {"rotation", {"--text=a", "--text-rotate=361"}, "--text-rotate wants a number from 0"},
        {"opacity",
         {"--text=a", "--text-opacity=101"},
         "--text-opacity wants a whole number from 0 to 100, not '101'"},
        {"gap", {"--text=a", "--text-tile", "--text-gap=301"}, "from 0 to 300"},
        {"gap without tiles", {"--text=a", "--text-gap=10"}, "--text-gap spaces tiles"},
        {"anchor of tiles",
         {"--image-watermark=LOGO", "--image-tile", "--image-anchor=center"},
         "--image-anchor places a single watermark"},
        {"missing picture", {"--image-watermark=gone.png"}, "'gone.png': Not a regular file"},
        {"not a picture", {"--image-watermark=TEXT"}, "Unknown or unsupported image format"},
    };
    // LOGO and TEXT in the arguments become the paths of the fixture's picture and of the text
    // file. Each case must fail, and only a part of the message is required; "placement without
    // image", for example, checks only "needs an image watermark".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList arguments = c.Arguments;
        arguments.replaceInStrings(QStringLiteral("LOGO"), logo);
        arguments.replaceInStrings(QStringLiteral("TEXT"), text);
        TCliRequest request;
        const TResult<> result = Apply(arguments, request);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error().contains(QLatin1String(c.Error)))
            << result.error().toStdString();
    }
}
} // namespace
