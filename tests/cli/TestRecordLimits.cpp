/*
 * For each bounded int field in the case table, values just outside and far outside its range are
 * sent through each path that takes the field. Reading a profile must hold the value to the bound
 * or refuse the file, the command line must refuse it, gathering from a panel must hold it, and a
 * writer must produce the same bytes as for the bound. TRecordCase holds the range plus one
 * optional callable per path, built by the helpers below, and each test skips cases whose callable
 * is empty. BeyondEachBound turns a range into (beyond, bound) pairs. The fixture loads the
 * profile library beside the built program and offers helpers to read a profile and to convert one
 * picture.
 */
#include "CliGeometryOptions.h"
#include "CliSetOptions.h"

#include "core/FormatInfo.h"
#include "engine/Correction.h"
#include "engine/ImageManager.h"
#include "settings/ProfileLibrary.h"

#include "support/PictureFiles.h"
#include "support/ScriptedHost.h"
#include "support/TempHome.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

// The bounded fields of the format, correction, border and text records, with values beyond
// their ranges, through every reader and front end that takes each: the profile reader holds
// them to the range (or refuses the file, where the profile format always has), the command
// line refuses them, the panel's gathering holds them and the writer hands the encoder the
// held value. All take their bounds from the field's own range.
namespace {
struct TRecordCase {
    const char* Name;
    // Both the accepted bounds and the out-of-range values come from the field's own range
    // constant, so a changed range moves the tests with it.
    TRange<int> Range;
    // The profile's elements holding VALUE and the field they fill; empty when profiles do not
    // keep the field.
    QByteArray Profile = {};
    std::function<int(const TProfile&)> FromProfile = {};
    // True when an out-of-range value makes the profile reader reject the whole file instead of
    // holding the value to the bound.
    bool ProfileRefuses = false;
    // True when the command line takes VALUE; empty when it has no option for the field.
    std::function<bool(int)> Cli = {};
    // The value the gathered record holds for VALUE on the panel; empty without a panel.
    std::function<int(int)> Panel = {};
    // The format and option record a writer is given with VALUE; empty without a writer.
    TImageFormat WriterFormat = ifJpg;
    std::function<TFormatInfo(int)> Writer = {};
};

// Takes long long so that callers can pass widened products such as hundredths * 10LL.
QString Number(long long value) {
    return QString::number(value);
}

// True when --set takes FIELD=VALUE for the record.
std::function<bool(int)> Set(TFormatInfo record, const char* field) {
    // The record is captured by value and copied on each call, so every value is tried against the
    // record's defaults. Only success is checked, not the message.
    return [record, field](int value) {
        TFormatInfo options = record;
        return SetFormatField(options, QString::fromLatin1(field), Number(value)).ok();
    };
}

// True when the geometry options take the arguments with VALUE.
std::function<bool(int)> Geometry(QStringList arguments) {
    // Each call uses a fresh parser, option group and request with VALUE substituted. It is true
    // only when both parsing and apply() succeed.
    return [arguments](int value) {
        QStringList typed = arguments;
        typed.replaceInStrings(QStringLiteral("VALUE"), Number(value));
        QCommandLineParser parser;
        TCliGeometryOptions group;
        group.addOptions(parser);
        TCliRequest request;
        return parser.parse(QStringList{QStringLiteral("orvelle-cli")} + typed) &&
               group.apply(parser, request).ok();
    };
}

template <class R> std::function<TFormatInfo(int)> Record(std::function<void(R&, int)> set) {
    // Builds a default record of type R, sets the one field and converts the record to TFormatInfo
    // for the writer.
    return [set](int value) {
        R record;
        set(record, value);
        return TFormatInfo(record);
    };
}

// The record the correction page's sliders gather, one slider at VALUE.
std::function<int(int)> Sliders(int TCorrectionPanel::*slider, int TCorrectionInfo::*field) {
    // Uses a fresh panel for each call, so only the named slider is set and all the others keep
    // their defaults.
    return [slider, field](int value) {
        TCorrectionPanel panel;
        panel.*slider = value;
        return GatherCorrectionInfo(panel).*field;
    };
}

std::function<int(const TProfile&)> Correction(int TCorrectionInfo::*field) {
    // These readers are only called on a profile that was read successfully, so the record
    // pointers are filled.
    return [field](const TProfile& p) { return *p.CorrectionPointer.*field; };
}

std::function<int(const TProfile&)> Border(int TBorderInfo::*field) {
    return [field](const TProfile& p) { return *p.BorderPointer.*field; };
}

// A slider of the correction page, by its name in profiles and on the command line.
TRecordCase SliderCase(const char* name, int TCorrectionPanel::*slider,
                       int TCorrectionInfo::*field) {
    // The same name serves as the profile attribute and as the option. For example, "brightness"
    // gives <Correction brightness="VALUE"/> and --brightness=VALUE.
    return {name,
            TCorrectionInfo::SliderRange,
            QByteArray("<Correction ") + name + "=\"VALUE\"/>",
            Correction(field),
            false,
            Geometry({QStringLiteral("--%1=VALUE").arg(QLatin1String(name))}),
            Sliders(slider, field)};
}

TRecordCase SideCase(const char* name, TBorderMode unit, const char* attribute,
                     int TBorderInfo::*field, QStringList cli) {
    // The side's range depends on the unit, so the matching --border-unit is added to the command
    // line, and the profile gives borderMethod as the unit's number. A profile with an
    // out-of-range side is refused.
    const QString unitName = unit == byPixel ? QStringLiteral("px") : QStringLiteral("percent");
    return {name,
            TBorderInfo::SideRange(unit),
            QByteArray("<Border borderMethod=\"") + QByteArray::number(unit) + "\" " + attribute +
                "=\"VALUE\"/>",
            Border(field),
            true,
            Geometry(cli << QStringLiteral("--border-unit=") + unitName)};
}

TRecordCase SetCase(const char* name, TRange<int> range, TFormatInfo record, const char* field) {
    // Only the --set path exists for these fields, so no profile, panel or writer callable is
    // given.
    return {name, range, {}, {}, false, Set(std::move(record), field)};
}

std::vector<TRecordCase> Cases() {
    using C = TCorrectionInfo;
    using P = TCorrectionPanel;
    // The "sharpen" case reaches Sharpen through the blur slider and --blur, within the slider
    // range, while the profile's sharpen attribute has its own SharpenRange.
    std::vector<TRecordCase> cases{
        SliderCase("brightness", &P::Brightness, &C::Brightness),
        SliderCase("contrast", &P::Contrast, &C::Contrast),
        SliderCase("saturation", &P::Saturation, &C::Saturation),
        SliderCase("blur", &P::Blur, &C::Blur),
        {"sharpen",
         C::SliderRange,
         {},
         {},
         false,
         Geometry({QStringLiteral("--blur=VALUE")}),
         Sliders(&P::Blur, &C::Sharpen)},
        {"profile's sharpen", C::SharpenRange, "<Correction sharpen=\"VALUE\"/>",
         Correction(&C::Sharpen)},
        SideCase("border in pixels", byPixel, "left", &TBorderInfo::Left,
                 {QStringLiteral("--border=VALUE")}),
        SideCase("border in percent", byPersent, "left", &TBorderInfo::Left,
                 {QStringLiteral("--border=VALUE")}),
        SideCase("border's right side", byPixel, "right", &TBorderInfo::Right,
                 {QStringLiteral("--border-sides=0,VALUE,0,0")}),
        SideCase("border's top side", byPersent, "top", &TBorderInfo::Top,
                 {QStringLiteral("--border-sides=0,0,VALUE,0")}),
        SideCase("border's bottom side", byPersent, "bottom", &TBorderInfo::Bottom,
                 {QStringLiteral("--border-sides=0,0,0,VALUE")}),
        {"text line count", TTextInfo::CountRange,
         "<Watermark><TextWatermark><TextInfo count=\"VALUE\"/></TextWatermark></Watermark>",
         [](const TProfile& p) { return p.WatermarkPointer->TwmInfo->TextInfo.Count; }},
        {"profile's JPEG quality", TJpgFormatInfo::QualityRange,
         "<FormatSettings quality=\"VALUE\"/>",
         [](const TProfile& p) { return p.FormatPointer->Quality; }, true},
        {"profile's GIF frame delay", TProfileFormatInfo::FrameDelayRange,
         "<FormatSettings frameDelay=\"VALUE\"/>",
         [](const TProfile& p) { return p.FormatPointer->FrameDelay; }, true},
        {"JPEG smoothing",
         TJpgFormatInfo::SmoothRange,
         {},
         {},
         false,
         Set(TJpgFormatInfo{}, "Smooth"),
         {},
         ifJpg,
         Record<TJpgFormatInfo>([](auto& r, int v) { r.Smooth = v; })},
        {"PNG compression",
         TPngFormatInfo::CompressionRange,
         {},
         {},
         false,
         Set(TPngFormatInfo{}, "Compression"),
         {},
         ifPng,
         Record<TPngFormatInfo>([](auto& r, int v) { r.Compression = v; })},
        {"TIFF ZIP level",
         TTiffFormatInfo::ZipLevelRange,
         {},
         {},
         false,
         Set(TTiffFormatInfo{}, "ZipLevel"),
         {},
         ifTiff,
         Record<TTiffFormatInfo>([](auto& r, int v) {
             // The level is set together with ZIP compression, so both written TIFFs use ZIP and
             // differ only in the level asked for.
             r.Compression = tcZip;
             r.ZipLevel = v;
         })},
        {"GIF delay",
         TGifFormatInfo::DelayTimeRange,
         {},
         {},
         false,
         Set(TGifFormatInfo{}, "DelayTime"),
         [](int hundredths) {
             TFormatPanelValues panel;
             // The panel field holds ten times the record value, so 5 becomes "50". The 10LL keeps
             // the product from overflowing int when the value lies far beyond a bound near the
             // end of int.
             panel.GifFrame = Number(hundredths * 10LL);
             return std::get<TGifFormatInfo>(*GatherFormatInfo(ifGif, panel, {})).DelayTime;
         },
         ifGif,
         Record<TGifFormatInfo>([](auto& r, int v) { r.DelayTime = v; })},
        SetCase("BMP colour depth", TBmpFormatInfo::ColorDepthRange, TBmpFormatInfo{},
                "ColorDepth"),
        SetCase("BMP compression", TBmpFormatInfo::CompressionRange, TBmpFormatInfo{},
                "Compression"),
        SetCase("PNG colour depth", TPngFormatInfo::ColorDepthRange, TPngFormatInfo{},
                "ColorDepth"),
        SetCase("PNG filter", TPngFormatInfo::FilterRange, TPngFormatInfo{}, "Filter"),
        SetCase("PDF compression", TPdfFormatInfo::CompressionRange, TPdfFormatInfo{},
                "Compression"),
        SetCase("PDF page width", TPdfFormatInfo::PageWRange, TPdfFormatInfo{}, "PageW"),
        SetCase("PDF page height", TPdfFormatInfo::PageHRange, TPdfFormatInfo{}, "pageH"),
        SetCase("TGA colour depth", TTgaFormatInfo::ColorDepthRange, TTgaFormatInfo{},
                "ColorDepth"),
        SetCase("TGA compression", TTgaFormatInfo::CompressionRange, TTgaFormatInfo{},
                "Compression"),
        SetCase("TIFF compression", TTiffFormatInfo::CompressionRange, TTiffFormatInfo{},
                "Compression"),
        SetCase("TIFF colour depth", TTiffFormatInfo::ColorDepthRange, TTiffFormatInfo{},
                "ColorDepth"),
        SetCase("PSD colour depth", TPsdFormatInfo::ColorDepthRange, TPsdFormatInfo{},
                "ColorDepth"),
    };
    return cases;
}

// Each bound with values just and far beyond it; a bound at the end of int has none that a
// field can hold.
std::vector<std::pair<int, int>> BeyondEachBound(const TRange<int>& range) {
    // The span is computed in long long so that a wide range cannot overflow. For example, range
    // 0..100 gives the pairs (-1,0), (-101,0), (101,100) and (201,100), and any value outside int
    // is dropped.
    const long long span = static_cast<long long>(range.Max) - range.Min;
    std::vector<std::pair<int, int>> sides;
    for (const auto& [beyond, bound] :
         {std::pair{range.Min - 1LL, range.Min}, std::pair{range.Min - span - 1, range.Min},
          std::pair{range.Max + 1LL, range.Max}, std::pair{range.Max + span + 1, range.Max}}) {
        if (beyond >= std::numeric_limits<int>::min() && beyond <= std::numeric_limits<int>::max())
            sides.emplace_back(static_cast<int>(beyond), bound);
    }
    return sides;
}

class RecordLimits : public testing::Test {
protected:
    TTempHome home;
    TScriptedHost host;
    TProfileLibrary library;

    void SetUp() override {
        // The library is loaded from the folder of the built program. Being an ASSERT in SetUp, a
        // failure ends each test before its body runs.
        const TResult<> loaded =
            library.Load(QFileInfo(QStringLiteral(ORVELLE_CLI)).absolutePath());
        ASSERT_TRUE(loaded.ok()) << loaded.error().toStdString();
    }

    std::optional<TProfile> readProfile(const QByteArray& elements, int value) {
        QByteArray body = elements;
        body.replace("VALUE", QByteArray::number(value));
        // Each call overwrites the same p.xml in the home, wrapping the given elements in a
        // Profile root.
        const QString path =
            home.writeFile(QStringLiteral("p.xml"), "<Profile Format=\"6\">" + body + "</Profile>");
        QStringList ignored;
        // The messages collected in ignored are not checked. A refused file gives nullopt.
        const TResult<TProfile> read = library.ProfileManager()->ReadProfileFile(path, ignored);
        return read.ok() ? std::optional<TProfile>(read.value()) : std::nullopt;
    }

    QByteArray written(TImageFormat format, const TFormatInfo& options) {
        const QString source =
            SavePicture(Gradient(48, 32), home.path() + QStringLiteral("/picture.png"));
        const QString folder = home.path() + QStringLiteral("/out");
        // The out folder is emptied first so that a file from an earlier conversion can never be
        // read as this one's output.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        const TConvertInfo job = SeparateJob({source}, folder, format, options);
        TKoImageManager engine(host);
        // An empty result, when the conversion or the read fails, makes the caller's ASSERT on the
        // bound's bytes stop the test.
        if (engine.ConvertImages(job).Converted != 1)
            return {};
        QFile file(job.DesFiles[0]);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(RecordLimits, ProfilesHoldOrRefuseWhatLiesBeyondEachRange) {
    for (const TRecordCase& c : Cases()) {
        if (c.Profile.isEmpty())
            continue;
        SCOPED_TRACE(c.Name);
        for (const auto& [beyond, bound] : BeyondEachBound(c.Range)) {
            // The bound itself must read back unchanged, which shows the attribute is read at all,
            // before the value beyond it is tried.
            const std::optional<TProfile> atBound = readProfile(c.Profile, bound);
            ASSERT_TRUE(atBound) << bound;
            EXPECT_EQ(c.FromProfile(*atBound), bound);
            const std::optional<TProfile> read = readProfile(c.Profile, beyond);
            if (c.ProfileRefuses) {
                EXPECT_FALSE(read) << beyond;
                continue;
            }
            ASSERT_TRUE(read) << beyond;
            EXPECT_EQ(c.FromProfile(*read), bound) << beyond;
        }
    }
}

TEST_F(RecordLimits, TheCommandLineRefusesWhatLiesBeyondEachRange) {
    for (const TRecordCase& c : Cases()) {
        if (!c.Cli)
            continue;
        SCOPED_TRACE(c.Name);
        // Both ends of the range must be accepted, and every value beyond either end refused.
        EXPECT_TRUE(c.Cli(c.Range.Min));
        EXPECT_TRUE(c.Cli(c.Range.Max));
        for (const auto& [beyond, bound] : BeyondEachBound(c.Range))
            EXPECT_FALSE(c.Cli(beyond)) << beyond;
    }
}

TEST_F(RecordLimits, PanelsHoldWhatLiesBeyondEachRange) {
    for (const TRecordCase& c : Cases()) {
        if (!c.Panel)
            continue;
        SCOPED_TRACE(c.Name);
        // The beyond value is compared with the bound as gathered through the same panel, so
        // panels that store another unit, like the GIF frame field, are compared in the record's
        // own units.
        for (const auto& [beyond, bound] : BeyondEachBound(c.Range))
            EXPECT_EQ(c.Panel(beyond), c.Panel(bound)) << beyond;
    }
}

TEST_F(RecordLimits, WritersHandTheEncoderTheValueHeldToItsRange) {
    for (const TRecordCase& c : Cases()) {
        if (!c.Writer)
            continue;
        SCOPED_TRACE(c.Name);
        for (const auto& [beyond, bound] : BeyondEachBound(c.Range)) {
            // The bytes written for the bound are the reference. Equal bytes for the value beyond
            // it show the encoder was given the held value.
            const QByteArray expected = written(c.WriterFormat, c.Writer(bound));
            ASSERT_FALSE(expected.isEmpty()) << bound;
            EXPECT_EQ(written(c.WriterFormat, c.Writer(beyond)), expected) << beyond;
        }
    }
}
} // namespace
