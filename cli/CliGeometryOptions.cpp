/*
 * Applies the resize, rotation, colour-correction and border options to the job, in that order,
 * and stops at the first failure. Each step checks its options, then changes only the values given
 * in the job's records, making a record when the job has none. Choosing by size or by percent
 * replaces a resize record of the other type with panel defaults. Helpers here parse the value
 * forms: a choice from a fixed list, RRGGBB colours, a WxH box checked against the unit's range,
 * and one or four border widths.
 */
#include "CliGeometryOptions.h"

#include "CliValues.h"

#include "core/RotateInfo.h"
#include "engine/Correction.h"
#include "geometry/ResizePanelDefaults.h"

#include <QMargins>

#include <cmath>
#include <optional>

namespace {
constexpr double MaxRotation = 360.0; // degrees either way
// Box values this close to a bound count as on it: inches and mm are decimals.
constexpr double BoundTolerance = 1e-6;

// The index of `text` among `names`, ignoring case; -1 when it is none of them.
int Choice(const QString& text, const QStringList& names) {
    // The text is trimmed and lowercased, but the names are matched exactly, so every list passed
    // in is lower case. The index found is stored as the chosen value: for example, ' MM ' among
    // px, in, mm gives 2.
    return static_cast<int>(names.indexOf(text.trimmed().toLower()));
}

// Empty when HexRgb gives nothing; otherwise its three channels, taken in index order 0, 1, 2,
// make the colour.
std::optional<TColor> ParseColour(const QString& text) {
    const auto rgb = HexRgb(text);
    if (!rgb)
        return std::nullopt;
    return RgbToColor((*rgb)[0], (*rgb)[1], (*rgb)[2]);
}

// Makes a default resize record on first use, so the setters below always have one; a record
// already there, such as a profile's, is returned as it is.
TResizeInfo& ResizeRecord(TConvertInfo& job) {
    if (!job.PSizeInfo)
        job.PSizeInfo.emplace();
    return *job.PSizeInfo;
}

// The job's by-size settings; a job that resized otherwise or not at all starts from the
// panel's defaults.
TBySizeInfo& BySizeRecord(TConvertInfo& job) {
    TResizeInfo& resize = ResizeRecord(job);
    // Changing the type replaces the whole variant with the panel's defaults, so a profile's
    // by-percent settings are dropped, not kept alongside.
    if (!resize.BySize()) {
        resize.ResizeType = rtBySize;
        resize.PInfo = TResizePanelDefaults().BySize;
    }
    return std::get<TBySizeInfo>(resize.PInfo);
}

TByPercentInfo& ByPercentRecord(TConvertInfo& job) {
    TResizeInfo& resize = ResizeRecord(job);
    if (!resize.ByPercent()) {
        resize.ResizeType = rtByPercent;
        resize.PInfo = TResizePanelDefaults().ByPercent;
    }
    return std::get<TByPercentInfo>(resize.PInfo);
}

// Never makes or converts a record. It returns null when the job has no resize record or the
// record holds another type, which is how size-only options learn whether --resize or a profile
// gave a by-size record.
TBySizeInfo* ExistingBySize(TConvertInfo& job) {
    return job.PSizeInfo ? std::get_if<TBySizeInfo>(&job.PSizeInfo->PInfo) : nullptr;
}

// The bounds widen by a millionth of themselves, so a decimal that lands a hair past one still
// passes: with Max 25.4, values up to 25.4000254 are accepted.
bool InBoxRange(double value, const TResizeBoxRange& range) {
    return value >= range.Min * (1 - BoundTolerance) && value <= range.Max * (1 + BoundTolerance);
}

// "WxH" in the record's unit and resolution: whole pixels, or decimals for inches and mm,
// within the panel's range.
TResult<> SetBox(const QString& text, TBySizeInfo& size) {
    // Splitting at x or X with empty parts kept makes 'x768' give an empty part and '1024x768x2'
    // give three parts; both leave a flag false and fail as not WxH.
    const QStringList parts =
        text.trimmed().split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    bool okW = false;
    bool okH = false;
    const double w = parts.size() == 2 ? parts[0].toDouble(&okW) : 0;
    const double h = parts.size() == 2 ? parts[1].toDouble(&okH) : 0;
    if (!okW || !okH)
        return TFailure{QStringLiteral("--resize wants WxH, e.g. 1024x768, not '%1'").arg(text)};
    const bool pixels = size.Unit == suPixel;
    if (pixels && (w != std::floor(w) || h != std::floor(h)))
        return TFailure{QStringLiteral("--resize in px wants whole numbers, not '%1'").arg(text)};
    // The range depends on the record's unit and resolution, which applyResize sets before calling
    // here.
    const TResizeBoxRange range = ResizeBoxRange(size.Unit, size.Resolution);
    if (!InBoxRange(w, range) || !InBoxRange(h, range))
        return TFailure{QStringLiteral("--resize: each side must lie within %1..%2 %3")
                            .arg(range.Min)
                            .arg(range.Max)
                            .arg(ResizeUnitCaptions().value(size.Unit))};
    size.Width = static_cast<float>(w);
    size.Height = static_cast<float>(h);
    return {};
}

// For --border N, the one width is checked once and copied to all four sides; the result is empty
// when WholeIn rejects it.
std::optional<QMargins> SameSides(const QString& text, const TRange<int>& range) {
    const std::optional<int> width = WholeIn(text, range.Min, range.Max);
    if (!width)
        return std::nullopt;
    return QMargins(*width, *width, *width, *width);
}

void SetSides(TBorderInfo& border, const QMargins& sides) {
    border.Left = sides.left();
    border.Right = sides.right();
    border.Top = sides.top();
    border.Bottom = sides.bottom();
}

// The four widths of --border-sides, in the order left, right, top, bottom, each within the
// unit's range.
std::optional<QMargins> ParseSides(const QString& text, const TRange<int>& range) {
    const QStringList parts = text.split(QLatin1Char(','));
    // Exactly four comma-separated parts are required: '1,2,3' and the trailing comma of
    // '1,2,3,4,' both fail.
    if (parts.size() != 4)
        return std::nullopt;
    int sides[4] = {};
    for (int i = 0; i < 4; ++i) {
        const std::optional<int> width = WholeIn(parts[i], range.Min, range.Max);
        if (!width)
            return std::nullopt;
        sides[i] = *width;
    }
    // QMargins takes left, top, right, bottom, so the input's left, right, top, bottom are
    // reordered: '1,2,3,4' gives left 1, right 2, top 3, bottom 4.
    return QMargins(sides[0], sides[2], sides[1], sides[3]);
}
} // namespace

void TCliGeometryOptions::addOptions(QCommandLineParser& parser) {
    parser.addOptions({FResize, FUnit, FDpi, FFit, FPolicy, FSwitch, FFilter, FBackground, FPercent,
                       FRotate, FBrightness, FContrast, FSaturation, FBlur, FGrayscale, FBorder,
                       FBorderUnit, FBorderSides, FBorderColor});
}

TResult<> TCliGeometryOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    // The steps run in this fixed order on request.Job. The first failure is returned at once, so
    // options of later steps go unchecked and the job keeps the changes already made.
    for (const auto step :
         {&TCliGeometryOptions::applyResize, &TCliGeometryOptions::applyRotation,
          &TCliGeometryOptions::applyCorrections, &TCliGeometryOptions::applyBorder}) {
        TResult<> applied = (this->*step)(parser, request.Job);
        if (!applied.ok())
            return applied;
    }
    return {};
}

TResult<> TCliGeometryOptions::applyResize(const QCommandLineParser& parser,
                                           TConvertInfo& job) const {
    const bool bySize = parser.isSet(FResize);
    if (bySize && parser.isSet(FPercent))
        return TFailure{QStringLiteral("--resize and --percent exclude each other")};
    if (parser.isSet(FUnit) && !bySize)
        return TFailure{QStringLiteral("--unit gives the unit of --resize")};
    if (parser.isSet(FPercent)) {
        const std::optional<int> percent =
            WholeIn(parser.value(FPercent), MinResizePercent, MaxResizePercent);
        if (!percent)
            return TFailure{QStringLiteral("--percent must be a whole number within %1..%2")
                                .arg(MinResizePercent)
                                .arg(MaxResizePercent)};
        // On a job that resized by size, for example from a profile, this switches the record to
        // by-percent with the panel's defaults before setting the percent.
        ByPercentRecord(job).Percent = *percent;
    }
    if (bySize) {
        // Without --unit, value() gives the default px, so --resize alone sets the unit to px even
        // over a profile's in or mm.
        const int unit = Choice(parser.value(FUnit),
                                {QStringLiteral("px"), QStringLiteral("in"), QStringLiteral("mm")});
        if (unit < 0)
            return TFailure{QStringLiteral("--unit is px, in or mm")};
        BySizeRecord(job).Unit = static_cast<std::uint8_t>(unit);
    }
    // Runs after the unit is set and before the box is checked, so a --dpi value already holds
    // when SetBox takes its range from unit and resolution.
    if (TResult<> settings = applySizeSettings(parser, job); !settings.ok())
        return settings;
    TResult<> box = bySize ? SetBox(parser.value(FResize), BySizeRecord(job)) : TResult<>();
    if (!box.ok())
        return box;
    if (!parser.isSet(FFilter))
        return {};
    const int filter =
        Choice(parser.value(FFilter),
               {QStringLiteral("nearest"), QStringLiteral("bilinear"), QStringLiteral("bicubic")});
    if (filter < 0)
        return TFailure{QStringLiteral("--filter is nearest, bilinear or bicubic")};
    // The filter goes to whichever record the job ends with: the by-size one, or a by-percent one
    // from --percent or a profile. A job without either fails.
    if (TBySizeInfo* size = ExistingBySize(job))
        size->Filter = filter;
    else if (job.PSizeInfo && job.PSizeInfo->ByPercent())
        ByPercentRecord(job).Filter = filter;
    else
        return TFailure{QStringLiteral("--filter needs --resize or --percent")};
    return {};
}

// The values that only a resize by size has.
TResult<> TCliGeometryOptions::applySizeSettings(const QCommandLineParser& parser,
                                                 TConvertInfo& job) const {
    // Every size-only option is checked before any is read, so below, size is non-null whenever
    // one of them is set.
    for (const QCommandLineOption* option : {&FDpi, &FFit, &FPolicy, &FSwitch, &FBackground}) {
        if (parser.isSet(*option) && !ExistingBySize(job))
            return TFailure{QStringLiteral("%1 needs --resize").arg(OptionName(*option))};
    }
    TBySizeInfo* size = ExistingBySize(job);
    if (parser.isSet(FDpi)) {
        const std::optional<int> dpi =
            WholeIn(parser.value(FDpi), MinResizeResolution, MaxResizeResolution);
        if (!dpi)
            return TFailure{QStringLiteral("--dpi must be a whole number within %1..%2")
                                .arg(MinResizeResolution)
                                .arg(MaxResizeResolution)};
        size->Resolution = *dpi;
    }
    if (parser.isSet(FFit)) {
        const int rule =
            Choice(parser.value(FFit), {QStringLiteral("fit"), QStringLiteral("stretch"),
                                        QStringLiteral("center"), QStringLiteral("crop")});
        if (rule < 0)
            return TFailure{QStringLiteral("--fit is fit, stretch, center or crop")};
        // The list's order picks the stored value: fit 0, stretch 1, center 2, crop 3.
        size->Rule = static_cast<std::uint8_t>(rule);
    }
    if (parser.isSet(FPolicy)) {
        const int mode =
            Choice(parser.value(FPolicy),
                   {QStringLiteral("any"), QStringLiteral("enlarge"), QStringLiteral("reduce")});
        if (mode < 0)
            return TFailure{QStringLiteral("--policy is any, enlarge or reduce")};
        size->Mode = static_cast<std::uint8_t>(mode);
    }
    // The flag can only turn Switch on; a profile's true value stays when the flag is absent.
    if (parser.isSet(FSwitch))
        size->Switch = true;
    if (parser.isSet(FBackground)) {
        const std::optional<TColor> colour = ParseColour(parser.value(FBackground));
        if (!colour)
            return TFailure{QStringLiteral("--background wants a colour as RRGGBB")};
        size->Background = *colour;
    }
    return {};
}

TResult<> TCliGeometryOptions::applyRotation(const QCommandLineParser& parser,
                                             TConvertInfo& job) const {
    // Each --rotate value, in order, is added for every path in job.SrcFiles as it stands now, so
    // two values mean two AddRotation calls per file. A job with no sources gets an empty rotation
    // record.
    for (const QString& text : parser.values(FRotate)) {
        bool ok = false;
        const double angle = text.trimmed().toDouble(&ok);
        // NaN and infinity fail isfinite; 360.5 fails the bound, while -360 and 360 pass.
        if (!ok || !std::isfinite(angle) || std::fabs(angle) > MaxRotation)
            return TFailure{
                QStringLiteral("--rotate wants degrees within -360..360, not '%1'").arg(text)};
        if (!job.PRotate)
            job.PRotate.emplace();
        for (const QString& path : job.SrcFiles)
            AddRotation(*job.PRotate, path, static_cast<float>(angle));
    }
    return {};
}

TResult<> TCliGeometryOptions::applyCorrections(const QCommandLineParser& parser,
                                                TConvertInfo& job) const {
    // The panel starts from its defaults. The pairs point at its fields, so the loop writes each
    // given slider straight into it.
    TCorrectionPanel panel;
    const std::pair<const QCommandLineOption*, int*> sliders[] = {{&FBrightness, &panel.Brightness},
                                                                  {&FContrast, &panel.Contrast},
                                                                  {&FSaturation, &panel.Saturation},
                                                                  {&FBlur, &panel.Blur}};
    // --grayscale alone is enough to make or change the correction record.
    bool any = parser.isSet(FGrayscale);
    for (const auto& [option, value] : sliders) {
        if (!parser.isSet(*option))
            continue;
        constexpr TRange<int> range = TCorrectionInfo::SliderRange;
        const std::optional<int> slider = WholeIn(parser.value(*option), range.Min, range.Max);
        if (!slider)
            return TFailure{QStringLiteral("%1 must be a whole number within %2..%3")
                                .arg(OptionName(*option))
                                .arg(range.Min)
                                .arg(range.Max)};
        *value = *slider;
        any = true;
    }
    if (!any)
        return {};
    // Scaled as the panel's gatherer scales the sliders; only the values given change.
    const TCorrectionInfo gathered = GatherCorrectionInfo(panel);
    // A profile's record is kept and only the values given below are overwritten; otherwise a
    // default record is made.
    TCorrectionInfo& info = job.PCorrect ? *job.PCorrect : job.PCorrect.emplace();
    if (parser.isSet(FBrightness))
        info.Brightness = gathered.Brightness;
    if (parser.isSet(FContrast))
        info.Contrast = gathered.Contrast;
    if (parser.isSet(FSaturation))
        info.Saturation = gathered.Saturation;
    // One blur slider yields both Blur and Sharpen, so both are copied, replacing a profile's
    // values of each.
    if (parser.isSet(FBlur)) {
        info.Blur = gathered.Blur;
        info.Sharpen = gathered.Sharpen;
    }
    if (parser.isSet(FGrayscale))
        info.Grayscale = true;
    return {};
}

TResult<> TCliGeometryOptions::applyBorder(const QCommandLineParser& parser,
                                           TConvertInfo& job) const {
    const bool simple = parser.isSet(FBorder);
    const bool advanced = parser.isSet(FBorderSides);
    if (simple && advanced)
        return TFailure{QStringLiteral("--border and --border-sides exclude each other")};
    if (parser.isSet(FBorderUnit) && !simple && !advanced)
        return TFailure{QStringLiteral("--border-unit gives the unit of --border or "
                                       "--border-sides")};
    if (simple || advanced) {
        // Without --border-unit the unit is byPersent; a typed unit is the index of px or percent,
        // used as the border mode as it is.
        const int unit = parser.isSet(FBorderUnit)
                             ? Choice(parser.value(FBorderUnit),
                                      {QStringLiteral("px"), QStringLiteral("percent")})
                             : byPersent;
        if (unit < 0)
            return TFailure{QStringLiteral("--border-unit is px or percent")};
        // The allowed widths depend on the unit, so the unit must be known before any side is
        // parsed.
        const TRange<int> range = TBorderInfo::SideRange(static_cast<TBorderMode>(unit));
        const std::optional<QMargins> sides = simple
                                                  ? SameSides(parser.value(FBorder), range)
                                                  : ParseSides(parser.value(FBorderSides), range);
        if (!sides)
            return TFailure{
                QStringLiteral("%1 wants whole numbers within %2..%3 %4")
                    .arg(OptionName(simple ? FBorder : FBorderSides))
                    .arg(range.Min)
                    .arg(range.Max)
                    .arg(unit == byPixel ? QStringLiteral("px") : QStringLiteral("percent"))};
        TBorderInfo& border = job.PBorder ? *job.PBorder : job.PBorder.emplace();
        SetSides(border, *sides);
        border.BorderMethod = unit;
        // Mode is true for per-side widths from --border-sides and false for one width from
        // --border.
        border.Mode = advanced;
        border.ApplyBorder = true;
    }
    if (!parser.isSet(FBorderColor))
        return {};
    // --border-color alone is accepted when a profile already gave the job a border record.
    if (!job.PBorder)
        return TFailure{QStringLiteral("--border-color needs --border or --border-sides")};
    const std::optional<TColor> colour = ParseColour(parser.value(FBorderColor));
    if (!colour)
        return TFailure{QStringLiteral("--border-color wants a colour as RRGGBB")};
    job.PBorder->Color = *colour;
    return {};
}
