/*
 * Tests how TCliGeometryOptions turns resize, rotation, correction and border options into the
 * records of a TCliRequest's job. Apply runs the option group on its own: it registers the group's
 * options on a QCommandLineParser, parses the words and then lets the group apply them. Errors
 * from either step come back as the returned text. Three tables drive the tests. Options on a
 * fresh request fill the records with defaults. Options on a request pre-filled as by a profile
 * change only the values they name. Out-of-range or lone values come back as usage errors naming
 * what is allowed.
 */
#include "CliGeometryOptions.h"

#include "support/TestPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {
// Two inputs, so per-file rotations can be checked on both of them.
const QString PathA = QStringLiteral("/photos/a.jpg");
const QString PathB = QStringLiteral("/photos/b.jpg");

// Applies the group's options to `request`; the usage error, empty when there is none.
QString Apply(const QString& arguments, TCliRequest& request) {
    TCliGeometryOptions group;
    QCommandLineParser parser;
    group.addOptions(parser);
    QStringList words{QStringLiteral("orvelle-cli")};
    // The string is split on spaces with empty parts dropped, so no argument value can hold a
    // space here. The program name goes first because QCommandLineParser::parse treats the first
    // word as the program.
    words << arguments.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (!parser.parse(words))
        return parser.errorText();
    const TResult<> applied = group.apply(parser, request);
    // ok() and an empty error must agree, so an empty string returned below means the options
    // applied.
    EXPECT_EQ(applied.ok(), applied.error().isEmpty());
    return applied.error();
}

TCliRequest Fresh() {
    TCliRequest request;
    request.Job.SrcFiles = {PathA, PathB};
    return request;
}

struct ApplyCase {
    const char* Name;
    const char* Arguments;
    // Runs on request.Job, and only after the options applied without error.
    std::function<void(const TConvertInfo&)> Check;
};

TEST(CliGeometryOptions, OptionsFillTheRecords) {
    const ApplyCase cases[] = {
        {"ResizeStartsFromThePanel", "--resize 800x600",
         [](const TConvertInfo& job) {
             // ASSERT first, because the lines below dereference PSizeInfo and BySize().
             ASSERT_TRUE(job.PSizeInfo && job.PSizeInfo->BySize());
             const TBySizeInfo& size = *job.PSizeInfo->BySize();
             EXPECT_EQ(job.PSizeInfo->ResizeType, rtBySize);
             EXPECT_EQ(size.Width, 800);
             EXPECT_EQ(size.Height, 600);
             EXPECT_EQ(size.Unit, suPixel);
             // Resolution, rule, filter and unit were not given, so these are the defaults:
             // pixels, 300 dpi, fit and bilinear.
             EXPECT_EQ(size.Resolution, 300);
             EXPECT_EQ(size.Rule, srFit);
             EXPECT_EQ(size.Filter, rfBilinear);
             // Resizing alone creates no border, correction or rotation record.
             EXPECT_FALSE(job.PBorder || job.PCorrect || job.PRotate);
         }},
        {"EverySizeSetting",
         "--resize 4x6.5 --unit in --dpi 200 --fit center --background 336699 --policy reduce "
         "--switch --filter bicubic",
         [](const TConvertInfo& job) {
             // Width and height are compared as floats because inches allow fractions; 336699
             // without '#' is read as the hex colour red 33, green 66, blue 99.
             const TBySizeInfo& size = *job.PSizeInfo->BySize();
             EXPECT_EQ(size.Width, 4.0f);
             EXPECT_EQ(size.Height, 6.5f);
             EXPECT_EQ(size.Unit, suInches);
             EXPECT_EQ(size.Resolution, 200);
             EXPECT_EQ(size.Rule, srCenter);
             EXPECT_EQ(size.Background, RgbToColor(0x33, 0x66, 0x99));
             EXPECT_EQ(size.Mode, rmOnlyReduce);
             EXPECT_TRUE(size.Switch);
             EXPECT_EQ(size.Filter, rfBicubic);
         }},
        {"Millimetres", "--resize 100x150 --unit MM --fit Crop",
         [](const TConvertInfo& job) {
             // Values are matched without regard to case, so MM and Crop are accepted.
             EXPECT_EQ(job.PSizeInfo->BySize()->Unit, suMm);
             EXPECT_EQ(job.PSizeInfo->BySize()->Rule, srCrop);
         }},
        {"Percent", "--percent 50 --filter nearest",
         [](const TConvertInfo& job) {
             EXPECT_EQ(job.PSizeInfo->ResizeType, rtByPercent);
             EXPECT_EQ(job.PSizeInfo->ByPercent()->Percent, 50);
             EXPECT_EQ(job.PSizeInfo->ByPercent()->Filter, rfNearest);
         }},
        {"RotationsAddUpForEveryInput", "--rotate 90 --rotate 45.5",
         [](const TConvertInfo& job) {
             ASSERT_TRUE(job.PRotate);
             // Repeated --rotate options add up, 90 + 45.5 = 135.5, and the sum goes to every
             // input.
             EXPECT_EQ(GetRotation(*job.PRotate, PathA), 135.5f);
             EXPECT_EQ(GetRotation(*job.PRotate, PathB), 135.5f);
         }},
        {"SlidersGoThroughTheGatherer",
         "--brightness 100 --contrast -20 --saturation 50 --blur -30 --grayscale",
         [](const TConvertInfo& job) {
             ASSERT_TRUE(job.PCorrect);
             // Sliders are not stored as typed: brightness 100 is kept as 512 and saturation 50 as
             // 256, while contrast -20 stays -20.
             EXPECT_EQ(job.PCorrect->Brightness, 512);
             EXPECT_EQ(job.PCorrect->Contrast, -20);
             EXPECT_EQ(job.PCorrect->Saturation, 256);
             // A negative blur is stored as sharpening, so --blur -30 leaves Blur at 0 and Sharpen
             // at 30; in the next case --blur 35 is stored as 4.
             EXPECT_EQ(job.PCorrect->Blur, 0);
             EXPECT_EQ(job.PCorrect->Sharpen, 30);
             EXPECT_TRUE(job.PCorrect->Grayscale);
         }},
        {"BlurRoundsHalvesToEven", "--blur 35",
         [](const TConvertInfo& job) { EXPECT_EQ(job.PCorrect->Blur, 4); }},
        {"SimpleBorder", "--border 10 --border-unit px --border-color #FF0000",
         [](const TConvertInfo& job) {
             ASSERT_TRUE(job.PBorder);
             const TBorderInfo& border = *job.PBorder;
             // QMargins takes left, top, right, bottom, the same order in which the fields are
             // read here.
             EXPECT_EQ(QMargins(border.Left, border.Top, border.Right, border.Bottom),
                       QMargins(10, 10, 10, 10));
             EXPECT_EQ(border.BorderMethod, byPixel);
             EXPECT_EQ(border.Color, RgbToColor(255, 0, 0));
             EXPECT_TRUE(border.ApplyBorder);
             // One width for all sides leaves Mode false; the per-side case below sets it.
             EXPECT_FALSE(border.Mode);
         }},
        {"BorderPerSideInPercent", "--border-sides 1,2,3,4",
         [](const TConvertInfo& job) {
             const TBorderInfo& border = *job.PBorder;
             // --border-sides lists left, right, top, bottom: 1,2,3,4 gives Left 1, Right 2, Top 3
             // and Bottom 4.
             EXPECT_EQ(QMargins(border.Left, border.Top, border.Right, border.Bottom),
                       QMargins(1, 3, 2, 4));
             // Without --border-unit the sides are in percent.
             EXPECT_EQ(border.BorderMethod, byPersent);
             EXPECT_TRUE(border.Mode);
         }},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCliRequest request = Fresh();
        // ASSERT stops the whole table at the first case whose options fail, because Check would
        // then read records that were never set.
        ASSERT_EQ(Apply(QString::fromLatin1(c.Arguments), request), QString());
        c.Check(request.Job);
    }
}

// A profile filled the records before the options apply.
TCliRequest FromProfile() {
    // Filled as a profile would leave the request: a millimetre size with crop, a nearest filter
    // and its own background, corrections, a 7-pixel left border and a 90-degree rotation for
    // PathA only.
    TCliRequest request = Fresh();
    TBySizeInfo size;
    size.Width = 100;
    size.Height = 150;
    size.Unit = suMm;
    size.Resolution = 200;
    size.Rule = srCrop;
    size.Filter = rfNearest;
    size.Background = RgbToColor(1, 2, 3);
    // 320 and 240 are the resize record's own Width and Height, which the percent case expects to
    // survive.
    request.Job.PSizeInfo = TResizeInfo{rtBySize, size, 320, 240};
    // Filled by position; the cases below read Brightness 512, Blur 2 and Grayscale true from it.
    request.Job.PCorrect = TCorrectionInfo{512, 10, 0, 2, 0, true, false};
    TBorderInfo border;
    border.Left = 7;
    border.BorderMethod = byPixel;
    border.ApplyBorder = true;
    request.Job.PBorder = border;
    // The list starts empty, so only PathA gets the 90 degrees.
    request.Job.PRotate = TRotateInfoList{};
    AddRotation(*request.Job.PRotate, PathA, 90);
    return request;
}

TEST(CliGeometryOptions, OptionsChangeSingleValuesOfAProfile) {
    const ApplyCase cases[] = {
        {"Rule", "--fit center",
         [](const TConvertInfo& job) {
             const TBySizeInfo& size = *job.PSizeInfo->BySize();
             // Only the rule changes; width, unit, resolution, filter and background keep the
             // profile's values.
             EXPECT_EQ(size.Rule, srCenter);
             EXPECT_EQ(size.Width, 100);
             EXPECT_EQ(size.Unit, suMm);
             EXPECT_EQ(size.Resolution, 200);
             EXPECT_EQ(size.Filter, rfNearest);
             EXPECT_EQ(size.Background, RgbToColor(1, 2, 3));
         }},
        {"ResolutionAndFilter", "--dpi 300 --filter bilinear",
         [](const TConvertInfo& job) {
             EXPECT_EQ(job.PSizeInfo->BySize()->Resolution, 300);
             EXPECT_EQ(job.PSizeInfo->BySize()->Filter, rfBilinear);
             EXPECT_EQ(job.PSizeInfo->BySize()->Rule, srCrop);
         }},
        {"PercentReplacesTheSizeButKeepsTheFrame", "--percent 30",
         [](const TConvertInfo& job) {
             EXPECT_EQ(job.PSizeInfo->ByPercent()->Percent, 30);
             // The percent record's filter is bilinear, not the profile's nearest, so it is not
             // carried over from the replaced size record; the resize record's Width and Height
             // are carried over.
             EXPECT_EQ(job.PSizeInfo->ByPercent()->Filter, rfBilinear);
             EXPECT_EQ(job.PSizeInfo->Width, 320);
             EXPECT_EQ(job.PSizeInfo->Height, 240);
         }},
        {"OneSlider", "--contrast -5",
         [](const TConvertInfo& job) {
             EXPECT_EQ(job.PCorrect->Contrast, -5);
             EXPECT_EQ(job.PCorrect->Brightness, 512);
             EXPECT_EQ(job.PCorrect->Blur, 2);
             EXPECT_TRUE(job.PCorrect->Grayscale);
         }},
        {"BorderColour", "--border-color 00ff00",
         [](const TConvertInfo& job) {
             EXPECT_EQ(job.PBorder->Color, RgbToColor(0, 255, 0));
             EXPECT_EQ(job.PBorder->Left, 7);
             EXPECT_EQ(job.PBorder->BorderMethod, byPixel);
         }},
        {"RotationAddsToTheList", "--rotate 90",
         [](const TConvertInfo& job) {
             // Rotation adds to the existing list: PathA goes from 90 to 180, and PathB from
             // nothing to 90.
             EXPECT_EQ(GetRotation(*job.PRotate, PathA), 180.0f);
             EXPECT_EQ(GetRotation(*job.PRotate, PathB), 90.0f);
         }},
    };
    for (const ApplyCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TCliRequest request = FromProfile();
        ASSERT_EQ(Apply(QString::fromLatin1(c.Arguments), request), QString());
        c.Check(request.Job);
    }
}

struct ErrorCase {
    const char* Arguments;
    const char* Error; // part of the message
};

// Each argument string must fail with a message containing the fragment. The inch bounds match the
// pixel bounds at the default 300 dpi: 1/300 ≈ 0.00333 and 9999/300 = 33.33. So 40 inches, which
// is 12000 pixels, is refused. Options that refine another one, such as --unit, --dpi, --fit,
// --switch, --filter, --border-unit and --border-color, are refused when given alone. --rotate
// refuses infinity and words as well as numbers outside -360..360.
TEST(CliGeometryOptions, ValuesOutsideThePanelAreUsageErrors) {
    const ErrorCase cases[] = {
        {"--resize 800x600 --percent 50", "exclude each other"},
        {"--unit in", "--unit gives the unit of --resize"},
        {"--resize 800", "WxH"},
        {"--resize 0x600", "1..9999"},
        {"--resize 10000x10", "1..9999"},
        {"--resize 800.5x600", "whole numbers"},
        {"--resize 40x3 --unit in", "0.00333333..33.33 inches"},
        {"--resize 4x6 --unit ft", "--unit is px, in or mm"},
        {"--resize 800x600 --dpi 74", "75..600"},
        {"--resize 800x600 --dpi 601", "75..600"},
        {"--dpi 300", "--dpi needs --resize"},
        {"--fit center", "--fit needs --resize"},
        {"--switch", "--switch needs --resize"},
        {"--resize 800x600 --fit squeeze", "fit, stretch, center or crop"},
        {"--resize 800x600 --policy sometimes", "any, enlarge or reduce"},
        {"--resize 800x600 --filter lanczos", "nearest, bilinear or bicubic"},
        {"--resize 800x600 --background 12345", "RRGGBB"},
        {"--resize 800x600 --background GG0000", "RRGGBB"},
        {"--percent 24", "25..300"},
        {"--percent 301", "25..300"},
        {"--filter bicubic", "--filter needs --resize or --percent"},
        {"--rotate 361", "-360..360"},
        {"--rotate inf", "-360..360"},
        {"--rotate ninety", "-360..360"},
        {"--brightness 101", "--brightness must be a whole number within -100..100"},
        {"--blur -101", "--blur must be"},
        {"--contrast 1.5", "--contrast must be"},
        {"--border 51", "0..50 percent"},
        {"--border 2001 --border-unit px", "0..2000 px"},
        {"--border 5 --border-sides 1,2,3,4", "exclude each other"},
        {"--border-sides 1,2,3", "--border-sides wants whole numbers"},
        {"--border 5 --border-unit cm", "px or percent"},
        {"--border-unit px", "--border-unit gives the unit"},
        {"--border-color FF0000", "--border-color needs --border"},
        {"--border 5 --border-color red", "RRGGBB"},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.Arguments);
        TCliRequest request = Fresh();
        // The message after << is built only when the check fails, so Apply runs a second time
        // just to show the error.
        EXPECT_TRUE(
            Apply(QString::fromLatin1(c.Arguments), request).contains(QString::fromLatin1(c.Error)))
            << Apply(QString::fromLatin1(c.Arguments), request).toStdString();
    }
}
} // namespace
