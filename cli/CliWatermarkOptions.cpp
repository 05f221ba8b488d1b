/*
 * Turns the text and image watermark options into the job's watermark record. apply starts from
 * the record the job already holds, runs applyText and then applyImage on a copy, and stores the
 * copy only when it succeeds. Each part first decides whether its watermark exists, either from
 * its main option or from the earlier record. If it does not exist, every other option of that
 * part is refused. If it does, the look, shadow and placement options overwrite only the fields
 * they name. Both watermarks share one placement parser: it goes through TPlacement references and
 * a TPlacementOptions set built with a "text-" or "image-" prefix.
 */
#include "CliWatermarkOptions.h"

#include "CliValues.h"

#include "imageio/ImageLoader.h"
#include "watermark/TextFont.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <optional>

namespace {
// The bounds of the values are the records' own ranges.
constexpr TRange<float> ScaleRange = WatermarkScaleRange;
constexpr TRange<float> RotateRange = WatermarkRotateRange;
constexpr TRange<int> OpacityRange = WatermarkOpacityRange;
constexpr TRange<int> GapRange = WatermarkGapRange;
// The number of comma fields --shadow accepts; more than this are refused outright.
constexpr int ShadowFields = 5; // ANGLE,DISTANCE,BLUR,OPACITY,RRGGBB

// Names accepted by --text-anchor and --image-anchor, matched in any letter case. This order is
// also the order in which the help and the refusals list them.
const std::array<std::pair<const char*, TAlignMode>, 9> Anchors{{
    {"top-left", amTopLeft},
    {"top-center", amTopCenter},
    {"top-right", amTopRight},
    {"center-left", amCenterLeft},
    {"center", amCenter},
    {"center-right", amCenterRight},
    {"bottom-left", amButtomLeft},
    {"bottom-center", amButtomCenter},
    {"bottom-right", amButtomRight},
}};

// Names for --align, the alignment of the lines within the text.
const std::array<std::pair<const char*, TStringAlign>, 3> LineAligns{{
    {"left", saLeft},
    {"center", saCenter},
    {"right", saRight},
}};

// The fractional twin of WholeIn: it trims the text and checks low..high inclusive. For example,
// Real("12.5", 1, 100) gives 12.5 and Real("0.5", 1, 100) gives none.
std::optional<double> Real(const QString& text, double low, double high) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

// The colour gets alpha 255, so a colour set through these options is always fully opaque.
std::optional<TGPColor> DrawingColor(const QString& text) {
    const auto rgb = HexRgb(text);
    if (!rgb)
        return std::nullopt;
    return MakeGPColor(255, (*rgb)[0], (*rgb)[1], (*rgb)[2]);
}

template <class T, size_t N>
std::optional<T> Named(const std::array<std::pair<const char*, T>, N>& names, const QString& text) {
    for (const auto& [name, value] : names)
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return value;
    return std::nullopt;
}

template <class T, size_t N>
QString Choices(const std::array<std::pair<const char*, T>, N>& names) {
    QStringList list;
    for (const auto& name : names)
        list << QLatin1String(name.first);
    return list.join(QStringLiteral(", "));
}

// Refusals read, for example, "--align wants one of left, center, right, not 'middle'".
TFailure BadValue(const QCommandLineOption& option, const QString& wanted, const QString& value) {
    return {QStringLiteral("%1 wants %2, not '%3'").arg(OptionName(option), wanted, value)};
}

// The what text defaults to "a number" for fractional fields; whole-number fields pass "a whole
// number".
QString RangeText(double low, double high, const char* what = "a number") {
    return QStringLiteral("%1 from %2 to %3").arg(QLatin1String(what)).arg(low).arg(high);
}

// The typed text as lines: the two characters \n, or a real line break, start a new line.
QStringList Lines(const QString& text) {
    // A backslash followed by n is replaced before splitting. Typed "A" backslash-n "B" therefore
    // gives two lines, a trailing one adds an empty last line, and empty text gives a single empty
    // line.
    QString lines = text;
    lines.replace(QStringLiteral("\\n"), QStringLiteral("\n"));
    return lines.split(QLatin1Char('\n'));
}

// The placement fields of either record.
struct TPlacement {
    // Each member refers into a watermark record, so ApplyPlacement changes that record in place.
    // A TPlacement must not outlive the record it was made from.
    TAlignInfo& Align;
    TWrapMode& Mode;
    float& Scale;
    float& Rotate;
    int& Gap;
    int& Opacity;
};

TPlacement PlacementOf(TTextWatermarkInfo& text) {
    return {text.Align, text.Mode, text.Scale, text.Rotate, text.Gap, text.Opacity};
}

TPlacement PlacementOf(TImageWatermarkInfo& image) {
    return {image.Align, image.Mode, image.Scale, image.rotate, image.Gap, image.Opacity};
}

TResult<> ApplyOffset(const QCommandLineParser& parser, const QCommandLineOption& option, int bound,
                      TAlignInfo& align) {
    // Wants exactly two comma parts, each a whole number within -bound..bound. With bound 50,
    // "10,-5" sets OffsetX 10 and OffsetY -5, while "10" or "10,5,0" fail and leave both offsets
    // as they were.
    const QString value = parser.value(option);
    const QStringList parts = value.split(QLatin1Char(','));
    const auto x = parts.size() == 2 ? WholeIn(parts[0], -bound, bound) : std::nullopt;
    const auto y = parts.size() == 2 ? WholeIn(parts[1], -bound, bound) : std::nullopt;
    if (!x || !y)
        return BadValue(option,
                        QStringLiteral("X,Y, whole numbers from %1 to %2").arg(-bound).arg(bound),
                        value);
    align.OffsetX = *x;
    align.OffsetY = *y;
    return {};
}

// Options that the watermark's mode ignores are refused rather than dropped.
TResult<> CheckMode(const QCommandLineParser& parser,
                    const TCliWatermarkOptions::TPlacementOptions& o, TWrapMode mode) {
    // The mode checked is the one after --tile has been applied. A record that was already tiled
    // therefore refuses an anchor or offset even when --tile is not given.
    if (mode == wmTile) {
        for (const QCommandLineOption* option : {&o.Anchor, &o.Offset})
            if (parser.isSet(*option))
                return TFailure{QStringLiteral("%1 places a single watermark; a tiled one "
                                               "(%2) covers the whole picture")
                                    .arg(OptionName(*option), OptionName(o.Tile))};
    } else if (parser.isSet(o.Gap)) {
        return TFailure{
            QStringLiteral("%1 spaces tiles: add %2").arg(OptionName(o.Gap), OptionName(o.Tile))};
    }
    return {};
}

TResult<> ApplyPlacement(const QCommandLineParser& parser,
                         const TCliWatermarkOptions::TPlacementOptions& o, TPlacement placement) {
    if (parser.isSet(o.Tile)) {
        // A manual watermark turned into tiles starts at the fresh tile size.
        if (placement.Mode != wmTile && !parser.isSet(o.Scale))
            placement.Scale = WatermarkFreshTileScale;
        // The mode is set before CheckMode, so a gap is accepted together with the same prefix's
        // tile option.
        placement.Mode = wmTile;
    }
    if (TResult<> mode = CheckMode(parser, o, placement.Mode); !mode.ok())
        return mode;
    // Fields are read in a fixed order and the first bad one returns. Earlier fields are then
    // already written, but only into apply's copy.
    if (parser.isSet(o.Anchor)) {
        const auto anchor = Named(Anchors, parser.value(o.Anchor));
        if (!anchor)
            return BadValue(o.Anchor, QStringLiteral("one of ") + Choices(Anchors),
                            parser.value(o.Anchor));
        placement.Align.ModeIdx = *anchor;
    }
    if (parser.isSet(o.Offset)) {
        TResult<> offset = ApplyOffset(parser, o.Offset, o.OffsetBound, placement.Align);
        if (!offset.ok())
            return offset;
    }
    // When given with --tile, this value is the tile scale, because the fresh tile size above was
    // skipped.
    if (parser.isSet(o.Scale)) {
        const auto scale = Real(parser.value(o.Scale), ScaleRange.Min, ScaleRange.Max);
        if (!scale)
            return BadValue(o.Scale, RangeText(ScaleRange.Min, ScaleRange.Max),
                            parser.value(o.Scale));
        placement.Scale = float(*scale);
    }
    if (parser.isSet(o.Rotate)) {
        const auto angle = Real(parser.value(o.Rotate), RotateRange.Min, RotateRange.Max);
        if (!angle)
            return BadValue(o.Rotate, RangeText(RotateRange.Min, RotateRange.Max),
                            parser.value(o.Rotate));
        placement.Rotate = float(*angle);
    }
    if (parser.isSet(o.Opacity)) {
        const auto opacity = WholeIn(parser.value(o.Opacity), OpacityRange.Min, OpacityRange.Max);
        if (!opacity)
            return BadValue(o.Opacity,
                            RangeText(OpacityRange.Min, OpacityRange.Max, "a whole number"),
                            parser.value(o.Opacity));
        placement.Opacity = *opacity;
    }
    // Reaching here means tile mode, since CheckMode has already refused a gap in any other mode.
    if (parser.isSet(o.Gap)) {
        const auto gap = WholeIn(parser.value(o.Gap), GapRange.Min, GapRange.Max);
        if (!gap)
            return BadValue(o.Gap, RangeText(GapRange.Min, GapRange.Max, "a whole number"),
                            parser.value(o.Gap));
        placement.Gap = *gap;
    }
    return {};
}

// Field i of ANGLE,DISTANCE,BLUR,OPACITY,RRGGBB; false when the text does not fit it.
bool SetShadowField(TShadowInfo& shadow, int i, const QString& text) {
    // Each case keeps the field's old value when its text fails, so a failing field writes nothing
    // and only the return value reports it. Blur is typed in shown units: its range is scaled up
    // by BlurShownPerUnit for the check, and the value is divided by it to store.
    std::optional<double> number;
    switch (i) {
    case 0:
        number = WholeIn(text, TShadowInfo::AngleRange.Min, TShadowInfo::AngleRange.Max);
        shadow.Angle = int(number.value_or(shadow.Angle));
        break;
    case 1:
        number = WholeIn(text, TShadowInfo::DistanceRange.Min, TShadowInfo::DistanceRange.Max);
        shadow.Distance = int(number.value_or(shadow.Distance));
        break;
    case 2:
        number = Real(text, TShadowInfo::BlurRange.Min * TShadowInfo::BlurShownPerUnit,
                      TShadowInfo::BlurRange.Max * TShadowInfo::BlurShownPerUnit);
        shadow.Blur = number ? float(*number / TShadowInfo::BlurShownPerUnit) : shadow.Blur;
        break;
    case 3:
        number = WholeIn(text, TShadowInfo::OpacityRange.Min, TShadowInfo::OpacityRange.Max);
        shadow.Opacity = int(number.value_or(shadow.Opacity));
        break;
    // Index 4, the colour. Larger indices never arrive, because applyShadow refuses more than
    // ShadowFields fields.
    default: {
        const auto rgb = HexRgb(text);
        if (rgb)
            shadow.Color = RgbToColor((*rgb)[0], (*rgb)[1], (*rgb)[2]);
        return rgb.has_value();
    }
    }
    return number.has_value();
}

// Returns the first set option in the list's order, so a refusal names that one; returns null when
// none is set.
const QCommandLineOption* FirstSet(const QCommandLineParser& parser,
                                   const std::vector<const QCommandLineOption*>& options) {
    for (const QCommandLineOption* option : options)
        if (parser.isSet(*option))
            return option;
    return nullptr;
}

// An option without a value name is a flag and takes no argument.
QCommandLineOption Flag(const char* name, const char* help) {
    return QCommandLineOption(QLatin1String(name), QLatin1String(help));
}

// The value text names the argument in the help, for example RRGGBB for --color.
QCommandLineOption Valued(const QString& name, const QString& help, const char* value) {
    return QCommandLineOption(name, help, QLatin1String(value));
}

QString OffsetHelp(int bound) {
    return QStringLiteral("Offset from the anchor in percent of the picture's width and height; "
                          "positive moves right and down, -%1 to %1 (default 0,0).")
        .arg(bound);
}
} // namespace

// The prefix turns one set of texts into, for example, --text-anchor and --image-anchor.
// offsetBound is the record's own offset limit, and it is used both in the help text and by
// ApplyOffset.
TCliWatermarkOptions::TPlacementOptions::TPlacementOptions(const QString& prefix, int offsetBound)
    : OffsetBound(offsetBound),
      Anchor(Valued(prefix + QStringLiteral("anchor"),
                    QStringLiteral("Anchor of the watermark in the picture: ") + Choices(Anchors) +
                        QStringLiteral(" (default center)."),
                    "ANCHOR")),
      Offset(Valued(prefix + QStringLiteral("offset"), OffsetHelp(offsetBound), "X,Y")),
      Scale(Valued(prefix + QStringLiteral("scale"),
                   QStringLiteral("Size in percent of the largest that fits the picture, 1 to "
                                  "100 (default 50; tiled: of one tile, default 30)."),
                   "PERCENT")),
      Rotate(Valued(prefix + QStringLiteral("rotate"),
                    QStringLiteral("Rotation in degrees, clockwise, 0 to 360 (default 0)."),
                    "DEGREES")),
      Opacity(Valued(prefix + QStringLiteral("opacity"),
                     QStringLiteral("Opacity in percent, 0 to 100 (default 85)."), "PERCENT")),
      Tile(prefix + QStringLiteral("tile"),
           QStringLiteral("Repeat the watermark over the whole picture.")),
      Gap(Valued(prefix + QStringLiteral("gap"),
                 QStringLiteral("Space between tiles in percent of a tile, 0 to 300 "
                                "(default 0)."),
                 "PERCENT")) {}

// This order is the order addOptions registers these options and the order FirstSet checks them.
std::vector<const QCommandLineOption*> TCliWatermarkOptions::TPlacementOptions::all() const {
    return {&Anchor, &Offset, &Scale, &Rotate, &Opacity, &Tile, &Gap};
}

// Each placement set takes its offset bound from its own record's OffsetRange, so the text and
// image bounds may differ.
TCliWatermarkOptions::TCliWatermarkOptions()
    : FText(Valued(QStringLiteral("text"),
                   QStringLiteral("Add a text watermark. \\n starts a new line; wildcards such as "
                                  "{Original_Name} take each picture's values. At most %1 lines "
                                  "and %2 characters.")
                       .arg(TTextInfo::LineCountRange.Max)
                       .arg(TTextInfo::CharacterCountRange.Max),
                   "TEXT")),
      FFont(Valued(QStringLiteral("font"),
                   QStringLiteral("Font family of the text (default Arial)."), "FAMILY")),
      FBold(Flag("bold", "Bold text.")), FItalic(Flag("italic", "Italic text.")),
      FUnderline(Flag("underline", "Underlined text.")),
      FStrikeout(Flag("strikeout", "Struck-out text.")),
      FColor(Valued(QStringLiteral("color"), QStringLiteral("Text colour (default 000000)."),
                    "RRGGBB")),
      FAlign(Valued(QStringLiteral("align"),
                    QStringLiteral("Alignment of the lines: left, center or right (default "
                                   "left)."),
                    "ALIGN")),
      FOutline(Valued(QStringLiteral("outline"),
                      QStringLiteral("Outline colour and thickness, 0 to 100 (default "
                                     "FFFFFF:40)."),
                      "RRGGBB[:THICKNESS]")),
      FNoOutline(Flag("no-outline", "Text without an outline.")),
      FShadow(Valued(QStringLiteral("shadow"),
                     QStringLiteral("Soft shadow of the text: angle 0 to 360, distance, blur and "
                                    "opacity 0 to 100, colour. Values left out keep theirs "
                                    "(first 45,5,40,85,000000)."),
                     "ANGLE,DISTANCE,BLUR,OPACITY,RRGGBB")),
      FImage(Valued(QStringLiteral("image-watermark"),
                    QStringLiteral("Add an image watermark: any picture orvelle reads."), "FILE")),
      FTextPlacement(QStringLiteral("text-"), TTextWatermarkInfo::OffsetRange.Max),
      FImagePlacement(QStringLiteral("image-"), TImageWatermarkInfo::OffsetRange.Max) {}

// The help lists options in the order they are added: text, its look, text placement, then image
// and image placement.
void TCliWatermarkOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FText);
    for (const QCommandLineOption* option : textLookOptions())
        parser.addOption(*option);
    for (const QCommandLineOption* option : FTextPlacement.all())
        parser.addOption(*option);
    parser.addOption(FImage);
    for (const QCommandLineOption* option : FImagePlacement.all())
        parser.addOption(*option);
}

// Options that only change a text watermark's look; applyText refuses them when there is no text
// watermark.
std::vector<const QCommandLineOption*> TCliWatermarkOptions::textLookOptions() const {
    return {&FFont,  &FBold,  &FItalic,  &FUnderline, &FStrikeout,
            &FColor, &FAlign, &FOutline, &FNoOutline, &FShadow};
}

TResult<> TCliWatermarkOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    // Working on a copy means a failure in either part leaves the job's watermark exactly as it
    // was.
    TWatermarkInfo info = request.Job.PWMInfo.value_or(TWatermarkInfo());
    if (TResult<> text = applyText(parser, info); !text.ok())
        return text;
    if (TResult<> image = applyImage(parser, info); !image.ok())
        return image;
    // With no watermark options and no earlier record, the job's record stays absent. A record
    // that was already there is always written back.
    if (info.TwmInfo || info.IwmInfo || request.Job.PWMInfo)
        request.Job.PWMInfo = std::move(info);
    return {};
}

TResult<> TCliWatermarkOptions::applyText(const QCommandLineParser& parser,
                                          TWatermarkInfo& info) const {
    if (parser.isSet(FText)) {
        const QStringList lines = Lines(parser.value(FText));
        // At least one line must hold characters. For example, a lone backslash-n gives two empty
        // lines and is refused.
        if (std::all_of(lines.begin(), lines.end(), [](const QString& l) { return l.isEmpty(); }))
            return TFailure{QStringLiteral("--text wants a text")};
        if (const QString refusal = TextSizeRefusal(lines, OptionName(FText)); !refusal.isEmpty())
            return TFailure{refusal};
        // A new record starts from the type's defaults. An existing one only has its lines
        // replaced and keeps its look, shadow and placement.
        if (!info.TwmInfo)
            info.TwmInfo = TTextWatermarkInfo();
        info.TwmInfo->TextInfo.Text = lines;
    }
    // No text from this option and none from before, so a look or text placement option would be
    // ignored; it is refused instead.
    if (!info.TwmInfo) {
        std::vector<const QCommandLineOption*> options = textLookOptions();
        for (const QCommandLineOption* option : FTextPlacement.all())
            options.push_back(option);
        if (const QCommandLineOption* option = FirstSet(parser, options))
            return TFailure{
                QStringLiteral("%1 needs a text watermark: add --text").arg(OptionName(*option))};
        return {};
    }
    // Look, shadow and placement are applied in that order, and the first failure ends the apply.
    if (TResult<> look = applyTextLook(parser, info.TwmInfo->TextInfo); !look.ok())
        return look;
    if (TResult<> shadow = applyShadow(parser, *info.TwmInfo); !shadow.ok())
        return shadow;
    return ApplyPlacement(parser, FTextPlacement, PlacementOf(*info.TwmInfo));
}

TResult<> TCliWatermarkOptions::applyTextLook(const QCommandLineParser& parser,
                                              TTextInfo& text) const {
    if (parser.isSet(FFont)) {
        const QString family = parser.value(FFont).trimmed();
        // A family that resolves to nothing is refused. The trimmed name as typed is stored, not
        // the resolved one.
        if (ResolveFontFamily(family).isEmpty())
            return TFailure{QStringLiteral("--font: no font family '%1' is installed")
                                .arg(parser.value(FFont))};
        text.FontName = family;
    }
    const std::pair<const QCommandLineOption*, TGPFontStyleFlag> styles[] = {
        {&FBold, fsBold},
        {&FItalic, fsItalic},
        {&FUnderline, fsUnderline},
        {&FStrikeout, fsStrikeout}};
    // Styles are only ever added with |=, so a style already in the record cannot be switched off
    // here.
    for (const auto& [option, flag] : styles)
        if (parser.isSet(*option))
            text.FontStyle |= flag;
    if (parser.isSet(FColor)) {
        const auto color = DrawingColor(parser.value(FColor));
        if (!color)
            return BadValue(FColor, QStringLiteral("RRGGBB"), parser.value(FColor));
        text.FontColor = *color;
    }
    if (parser.isSet(FAlign)) {
        const auto align = Named(LineAligns, parser.value(FAlign));
        if (!align)
            return BadValue(FAlign, QStringLiteral("one of ") + Choices(LineAligns),
                            parser.value(FAlign));
        text.FontAlign = *align;
    }
    // --no-outline switches the edge off, while --outline switches it on with a colour and
    // thickness, so both at once are refused.
    if (parser.isSet(FOutline) && parser.isSet(FNoOutline))
        return TFailure{QStringLiteral("--outline and --no-outline exclude each other")};
    if (parser.isSet(FNoOutline))
        text.EdgeEnable = false;
    if (!parser.isSet(FOutline))
        return {};
    const QString value = parser.value(FOutline);
    const QStringList parts = value.split(QLatin1Char(':'));
    // split always returns at least one part, so parts[0] exists. Without ":THICKNESS" the current
    // thickness is kept. For example, "FF0000:12.5" sets red at 12.5, "FF0000" keeps the
    // thickness, and "FF0000:1:2" fails.
    const auto color = DrawingColor(parts[0]);
    const auto thickness = parts.size() == 2 ? Real(parts[1], TTextInfo::EdgeThicknessRange.Min,
                                                    TTextInfo::EdgeThicknessRange.Max)
                                             : std::optional<double>(text.EdgeThickness);
    if (parts.size() > 2 || !color || !thickness)
        return BadValue(FOutline,
                        QStringLiteral("RRGGBB or RRGGBB:THICKNESS with a thickness from 0 to "
                                       "100"),
                        value);
    text.EdgeEnable = true;
    text.EdgeColor = *color;
    text.EdgeThickness = float(*thickness);
    return {};
}

TResult<> TCliWatermarkOptions::applyShadow(const QCommandLineParser& parser,
                                            TTextWatermarkInfo& text) const {
    if (!parser.isSet(FShadow))
        return {};
    const QString value = parser.value(FShadow);
    const QStringList fields = value.split(QLatin1Char(','));
    // Starts from the existing shadow or the default one, so fields left out at the end keep their
    // values. For example, "90,10" changes only the angle and the distance.
    TShadowInfo shadow = text.Shadow.value_or(TShadowInfo());
    // More than five fields fail at once. Otherwise the loop stops at the first field that does
    // not fit. An empty middle field, as in "90,,10", also fails, so values can only be left out
    // from the end.
    bool ok = fields.size() <= ShadowFields;
    for (int i = 0; ok && i < fields.size(); ++i)
        ok = SetShadowField(shadow, i, fields[i]);
    if (!ok)
        return BadValue(FShadow,
                        QStringLiteral("ANGLE,DISTANCE,BLUR,OPACITY,RRGGBB: an angle from 0 to "
                                       "360, numbers from 0 to 100 and a colour; values may be "
                                       "left out from the end"),
                        value);
    text.Shadow = shadow;
    return {};
}

TResult<> TCliWatermarkOptions::applyImage(const QCommandLineParser& parser,
                                           TWatermarkInfo& info) const {
    if (parser.isSet(FImage)) {
        // The path is made absolute against the current directory, and that absolute path is both
        // probed and stored.
        const QString path = QFileInfo(parser.value(FImage)).absoluteFilePath();
        // The picture is probed now with default decode limits, so an unreadable file fails while
        // the options are read, and the probe's error goes into the message.
        const TSourceProbe probe = ProbeSource(path, TDecodeLimits());
        if (!probe.Error.isEmpty())
            return TFailure{QStringLiteral("--image-watermark '%1': %2")
                                .arg(parser.value(FImage), probe.Error)};
        // A new record starts from the type's defaults. An existing one only has its file replaced
        // and keeps its placement.
        if (!info.IwmInfo)
            info.IwmInfo = TImageWatermarkInfo();
        info.IwmInfo->ImageFileName = path;
    }
    // Without an image watermark, any image placement option is refused, naming the first one set.
    if (!info.IwmInfo) {
        if (const QCommandLineOption* option = FirstSet(parser, FImagePlacement.all()))
            return TFailure{QStringLiteral("%1 needs an image watermark: add "
                                           "--image-watermark")
                                .arg(OptionName(*option))};
        return {};
    }
    return ApplyPlacement(parser, FImagePlacement, PlacementOf(*info.IwmInfo));
}
