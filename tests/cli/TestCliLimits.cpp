/*
 * Checks each bounded watermark field at and beyond its range through two readers. A template file
 * holds out-of-range values to the nearest bound, while the command-line watermark options refuse
 * them. Cases() takes each field's bounds from the field's own range constant. It pairs them with
 * an XML fragment and a getter for the template side and with argument words for the command line.
 * Either side is left empty when that reader cannot set the field. VALUE and LOGO are placeholders
 * that are replaced just before use. A last test applies the same bounds to JPEG quality across
 * the format-field setter, the panel's gathering and the encoder.
 */
#include "CliSetOptions.h"
#include "CliWatermarkOptions.h"

#include "core/FormatInfo.h"
#include "templates/TemplateFile.h"

#include "support/TempHome.h"

#include <QCommandLineParser>

#include <gtest/gtest.h>

#include <functional>

// Each bounded field, with values beyond its range, through every reader and front end that
// takes it: the template reader holds it to the range, the command line refuses it, and both
// take their bounds from the field's own range.
namespace {
using TField = std::function<double(const TWatermarkInfo&)>;

struct TLimitCase {
    const char* Name;
    // Bounds are in the unit the reader takes; for blur as shown they differ from the stored
    // bounds.
    double Min;
    double Max;
    // The template's watermark elements holding VALUE, and the field they fill.
    QByteArray Template;
    // Reads the field back from a parsed watermark; empty when Template is.
    TField Field;
    // The command line's arguments holding VALUE; empty when it has no option for the field.
    QStringList Cli;
};

// These dereference without checking, so a case must use the getter that matches the element its
// template holds.
const TTextWatermarkInfo& Text(const TWatermarkInfo& w) {
    return *w.TwmInfo;
}
const TImageWatermarkInfo& Image(const TWatermarkInfo& w) {
    return *w.IwmInfo;
}

std::vector<TLimitCase> Cases() {
    using T = TTextWatermarkInfo;
    using I = TImageWatermarkInfo;
    using S = TShadowInfo;
    // The command line takes shadow blur in shown units, the stored value times BlurShownPerUnit,
    // so its bounds are the stored bounds scaled; the template reads stored units.
    const auto blur = [](double value) { return value * S::BlurShownPerUnit; };
    return {
        {"text opacity",
         T::OpacityRange.Min,
         T::OpacityRange.Max,
         "<TextWatermark><Opacity opacity=\"VALUE\"/></TextWatermark>",
         [](const TWatermarkInfo& w) { return Text(w).Opacity; },
         {"--text=a", "--text-opacity=VALUE"}},
        {"image opacity",
         I::OpacityRange.Min,
         I::OpacityRange.Max,
         "<ImageWatermark><Opacity opacity=\"VALUE\"/></ImageWatermark>",
         [](const TWatermarkInfo& w) { return Image(w).Opacity; },
         {"--image-watermark=LOGO", "--image-opacity=VALUE"}},
        {"text gap",
         T::GapRange.Min,
         T::GapRange.Max,
         "<TextWatermark><Align wrapMode=\"1\" gap=\"VALUE\"/></TextWatermark>",
         [](const TWatermarkInfo& w) { return Text(w).Gap; },
         {"--text=a", "--text-tile", "--text-gap=VALUE"}},
        {"image gap",
         I::GapRange.Min,
         I::GapRange.Max,
         "<ImageWatermark><Align wrapMode=\"1\" gap=\"VALUE\"/></ImageWatermark>",
         [](const TWatermarkInfo& w) { return Image(w).Gap; },
         {"--image-watermark=LOGO", "--image-tile", "--image-gap=VALUE"}},
        {"text offset",
         T::OffsetRange.Min,
         T::OffsetRange.Max,
         "<TextWatermark><Align wrapMode=\"0\" offsetX=\"VALUE\"/></TextWatermark>",
         [](const TWatermarkInfo& w) { return Text(w).Align.OffsetX; },
         {"--text=a", "--text-offset=VALUE,0"}},
        {"image offset",
         I::OffsetRange.Min,
         I::OffsetRange.Max,
         "<ImageWatermark><Align wrapMode=\"0\" offsetY=\"VALUE\"/></ImageWatermark>",
         [](const TWatermarkInfo& w) { return Image(w).Align.OffsetY; },
         {"--image-watermark=LOGO", "--image-offset=0,VALUE"}},
        {"image scale",
         I::StoredScaleRange.Min,
         I::StoredScaleRange.Max,
         "<ImageWatermark><Scale scale=\"VALUE\"/></ImageWatermark>",
         [](const TWatermarkInfo& w) { return Image(w).Scale; },
         {}},
        {"shadow distance",
         S::DistanceRange.Min,
         S::DistanceRange.Max,
         "<TextWatermark><Shadow distance=\"VALUE\"/></TextWatermark>",
         [](const TWatermarkInfo& w) { return Text(w).Shadow->Distance; },
         {"--text=a", "--shadow=45,VALUE"}},
        {"shadow opacity",
         S::OpacityRange.Min,
         S::OpacityRange.Max,
         "<TextWatermark><Shadow opacity=\"VALUE\"/></TextWatermark>",
         [](const TWatermarkInfo& w) { return Text(w).Shadow->Opacity; },
         {"--text=a", "--shadow=45,5,40,VALUE"}},
        {"shadow blur",
         S::BlurRange.Min,
         S::BlurRange.Max,
         "<TextWatermark><Shadow blur=\"VALUE\"/></TextWatermark>",
         [](const TWatermarkInfo& w) { return Text(w).Shadow->Blur; },
         {}},
        {"shadow blur as shown",
         blur(S::BlurRange.Min),
         blur(S::BlurRange.Max),
         {},
         {},
         {"--text=a", "--shadow=45,5,VALUE"}},
        {"edge thickness",
         TTextInfo::EdgeThicknessRange.Min,
         TTextInfo::EdgeThicknessRange.Max,
         "<TextWatermark><TextInfo edgeThickness=\"VALUE\"/></TextWatermark>",
         [](const TWatermarkInfo& w) { return Text(w).TextInfo.EdgeThickness; },
         {"--text=a", "--outline=FFFFFF:VALUE"}},
        {"text scale",
         T::ScaleRange.Min,
         T::ScaleRange.Max,
         {},
         {},
         {"--text=a", "--text-scale=VALUE"}},
        {"image rotation",
         I::RotateRange.Min,
         I::RotateRange.Max,
         {},
         {},
         {"--image-watermark=LOGO", "--image-rotate=VALUE"}},
    };
}

QString Number(double value) {
    // Ten significant digits, so fractional bounds are not cut to the default six when written as
    // text.
    return QString::number(value, 'g', 10);
}

class Limits : public testing::Test {
protected:
    TTempHome home;

    std::optional<TWatermarkInfo> readTemplate(const QByteArray& watermarks, double value) {
        QByteArray body = watermarks;
        // Every VALUE in the fragment gets the number.
        body.replace("VALUE", Number(value).toUtf8());
        // The fragment is wrapped in a complete template document before the reader parses it.
        const QString path = home.writeFile(
            QStringLiteral("t.xml"),
            "<?xml version=\"1.0\" encoding=\"utf-8\"?><Template Name=\"t\"><WatermarSettings>" +
                body + "</WatermarSettings></Template>");
        const TResult<std::optional<TWatermarkInfo>> read = ReadTemplateFile(path);
        // A failed read gives nullopt, which the test reports as a failed ASSERT for that value.
        return read.ok() ? read.value() : std::nullopt;
    }

    // True when the command line takes the arguments with VALUE.
    bool cliTakes(QStringList arguments, double value) {
        arguments.replaceInStrings(QStringLiteral("VALUE"), Number(value));
        // LOGO becomes the path of a freshly written picture.
        arguments.replaceInStrings(QStringLiteral("LOGO"), logoPath());
        QCommandLineParser parser;
        TCliWatermarkOptions group;
        group.addOptions(parser);
        TCliRequest request;
        // True only when both parsing and applying succeed; each call starts from an empty
        // request.
        return parser.parse(QStringList{QStringLiteral("orvelle-cli")} + arguments) &&
               group.apply(parser, request).ok();
    }

    // A two-pixel picture as a plain-text PPM.
    QString logoPath() const {
        // Rewritten under the same name on every call.
        return home.writeFile(QStringLiteral("logo.ppm"), "P3\n2 1\n255\n255 0 0 0 0 255\n");
    }
};

TEST_F(Limits, TemplatesHoldEachFieldToItsRange) {
    for (const TLimitCase& c : Cases()) {
        if (c.Template.isEmpty())
            continue;
        SCOPED_TRACE(c.Name);
        // The far values lie a full span plus one beyond each bound: for a range 0..100 the test
        // feeds -101 and 201 and expects 0 and 100. The bounds themselves must read back
        // unchanged.
        const double span = c.Max - c.Min;
        for (const auto& [value, expected] :
             {std::pair{c.Min - span - 1, c.Min}, std::pair{c.Max + span + 1, c.Max},
              std::pair{c.Min, c.Min}, std::pair{c.Max, c.Max}}) {
            const std::optional<TWatermarkInfo> read = readTemplate(c.Template, value);
            ASSERT_TRUE(read) << value;
            EXPECT_DOUBLE_EQ(c.Field(*read), expected) << value;
        }
    }
}

TEST_F(Limits, TheCommandLineRefusesWhatLiesBeyondEachRange) {
    for (const TLimitCase& c : Cases()) {
        if (c.Cli.isEmpty())
            continue;
        SCOPED_TRACE(c.Name);
        EXPECT_TRUE(cliTakes(c.Cli, c.Min));
        EXPECT_TRUE(cliTakes(c.Cli, c.Max));
        // One unit past each bound must be refused, fractional ranges included.
        EXPECT_FALSE(cliTakes(c.Cli, c.Min - 1));
        EXPECT_FALSE(cliTakes(c.Cli, c.Max + 1));
    }
}

// JPEG quality: the command line's --set, the format panel's gathering and the encoders.
TEST(JpegQualityLimits, EveryFrontEndAndWriterTakesTheOneRange) {
    // One range serves the JPEG field, TIFF's JPEG quality and the panel.
    constexpr TRange<int> range = TJpgFormatInfo::QualityRange;
    for (const char* field : {"Quality", "JpegQuality"}) {
        SCOPED_TRACE(field);
        // Quality is set on JPEG options and JpegQuality on TIFF options; both must accept and
        // refuse at the same bounds.
        TFormatInfo options = QString::fromLatin1(field) == QLatin1String("Quality")
                                  ? TFormatInfo(TJpgFormatInfo{})
                                  : TFormatInfo(TTiffFormatInfo{});
        const QString name = QString::fromLatin1(field);
        EXPECT_TRUE(SetFormatField(options, name, QString::number(range.Min)).ok());
        EXPECT_TRUE(SetFormatField(options, name, QString::number(range.Max)).ok());
        EXPECT_FALSE(SetFormatField(options, name, QString::number(range.Min - 1)).ok());
        EXPECT_FALSE(SetFormatField(options, name, QString::number(range.Max + 1)).ok());
    }
    // Gathering from the panel holds values to the range instead of refusing them: Min - 5 gives
    // Min, Max + 5 gives Max, and Default stays.
    for (const auto& [panel, held] :
         {std::pair{range.Min - 5, range.Min}, std::pair{range.Max + 5, range.Max},
          std::pair{range.Default, range.Default}}) {
        TFormatPanelValues values;
        values.JpgQuality = panel;
        const std::optional<TFormatInfo> info =
            GatherFormatInfo(ifJpg, values, QStringLiteral("orvelle"));
        ASSERT_TRUE(info);
        EXPECT_EQ(std::get<TJpgFormatInfo>(*info).Quality, held) << panel;
    }
    EXPECT_EQ(TFormatPanelValues{}.JpgQuality, range.Default);
    // The encoder's value at the lower bound is 1, and above the top it is held at Max.
    EXPECT_EQ(EncoderJpegQuality(range.Min), 1);
    EXPECT_EQ(EncoderJpegQuality(range.Max + 1), range.Max);
}
} // namespace
