/*
 * Writes a profile as an XML file and reads one back. WriteProfileFile emits a <Profile> element
 * with its header attributes and one child for each record the profile holds, each through its own
 * Write helper. ReadProfileFile loads the document, checks the root and hands each child to
 * ReadRecord, which picks the matching Read helper. The readers start each record from its
 * defaults and bound numbers to the ranges they are given, all sharing one error string. Only
 * after a read without error does CollectIgnored walk the tree against KnownElements to list what
 * the reader did not take.
 */
#include "ProfileFile.h"

#include "core/FormatInfo.h"
#include "core/NumberText.h"
#include "core/XmlDocument.h"
#include "geometry/ResizePanelDefaults.h"
#include "templates/TemplateEncoding.h"
#include "templates/WatermarkXml.h"
#include "templates/XmlAttributes.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {
// writeAttribute adds to the element most recently opened, so every Put call must come before that
// element's first child.
void PutInt(QXmlStreamWriter& writer, const char* name, int value) {
    writer.writeAttribute(QLatin1String(name), QString::number(value));
}

void PutBool(QXmlStreamWriter& writer, const char* name, bool value) {
    writer.writeAttribute(QLatin1String(name), BoolToText(value));
}

void PutReal(QXmlStreamWriter& writer, const char* name, float value) {
    writer.writeAttribute(QLatin1String(name), FormatReal(value));
}

void PutText(QXmlStreamWriter& writer, const char* name, const QString& value) {
    writer.writeAttribute(QLatin1String(name), value);
}

void PutColor(QXmlStreamWriter& writer, const char* name, TColor value) {
    writer.writeAttribute(QLatin1String(name), ColorToText(value));
}

// Keeps only the first message, so a later problem in the same file never hides the one found
// first.
void SetError(QString& error, const QString& text) {
    if (error.isEmpty())
        error = text;
}

// Sizes and list items are held to the limits of the controls a profile is applied to, so
// that a file written by hand cannot ask for a giant picture.
constexpr double MillimetresPerInch = 25.4;

// A list of three captions gives 2 as its last index; an empty list gives -1.
int LastIndex(const QStringList& list) {
    return static_cast<int>(list.size()) - 1;
}

// All of the format's settings are attributes, so the element is written empty.
void WriteFormat(QXmlStreamWriter& writer, const TProfileFormatInfo& info) {
    writer.writeEmptyElement(QStringLiteral("FormatSettings"));
    PutInt(writer, "quality", info.Quality);
    PutBool(writer, "interlaced", info.Interlaced);
    PutInt(writer, "pageSize", info.PageSizeIndex);
    PutBool(writer, "inOneDocument", info.InOneDoc);
    PutInt(writer, "compression", info.CompressionIndex);
    PutInt(writer, "frameDelay", info.FrameDelay);
    PutBool(writer, "animated", info.Animated);
}

TProfileFormatInfo ReadFormat(const TXmlNode& node, QString& error) {
    const TXmlAttributeReader read(node, error);
    TProfileFormatInfo info;
    info.Quality = read.Integer("quality", info.Quality, TJpgFormatInfo::QualityRange.Min,
                                TJpgFormatInfo::QualityRange.Max);
    info.Interlaced = read.Boolean("interlaced", info.Interlaced);
    // The page size index may not pass the last caption of the PDF page size list.
    info.PageSizeIndex =
        read.Enumeration("pageSize", info.PageSizeIndex, LastIndex(PdfPageSizeCaptions()));
    info.InOneDoc = read.Boolean("inOneDocument", info.InOneDoc);
    // The TGA and TIFF lists have the same length.
    info.CompressionIndex = read.Enumeration("compression", info.CompressionIndex,
                                             LastIndex(TiffCompressionCaptions()));
    constexpr TRange<int> delays = TProfileFormatInfo::FrameDelayRange;
    info.FrameDelay = read.Integer("frameDelay", info.FrameDelay, delays.Min, delays.Max);
    info.Animated = read.Boolean("animated", info.Animated);
    return info;
}

// Size is opened as a start element because a BySize or ByPercent child may follow its attributes.
// With neither option record, the element is closed with no child.
void WriteSize(QXmlStreamWriter& writer, const TResizeInfo& info) {
    writer.writeStartElement(QStringLiteral("Size"));
    PutInt(writer, "resizeType", info.ResizeType);
    PutInt(writer, "width", info.Width);
    PutInt(writer, "height", info.Height);
    if (const TBySizeInfo* size = info.BySize()) {
        writer.writeEmptyElement(QStringLiteral("BySize"));
        PutReal(writer, "width", size->Width);
        PutReal(writer, "height", size->Height);
        PutInt(writer, "unit", size->Unit);
        PutInt(writer, "resolution", size->Resolution);
        PutInt(writer, "rule", size->Rule);
        PutBool(writer, "switch", size->Switch);
        PutInt(writer, "mode", size->Mode);
        PutInt(writer, "filter", size->Filter);
        PutColor(writer, "background", size->Background);
    } else if (const TByPercentInfo* percent = info.ByPercent()) {
        writer.writeEmptyElement(QStringLiteral("ByPercent"));
        PutInt(writer, "percent", percent->Percent);
        PutInt(writer, "filter", percent->Filter);
    }
    writer.writeEndElement();
}

// A side within the size boxes' bounds, which stop at MaxResizePixels at the box's
// resolution; a profile keeps sides rounded to whole units, so the bound is rounded up.
bool SideWithinBounds(float side, std::uint8_t unit, int resolution) {
    // Inches divide by the resolution and millimetres by resolution / 25.4; any other unit counts
    // one pixel per unit. At 254 per inch a millimetre is 10 pixels, so a side in millimetres may
    // reach MaxResizePixels / 10, rounded up.
    double pixelsPerUnit = 1;
    if (unit == suInches)
        pixelsPerUnit = resolution;
    else if (unit == suMm)
        pixelsPerUnit = resolution / MillimetresPerInch;
    // A resolution of 0 or less gives no pixels per unit and fails here rather than reaching the
    // division. Negative sides fail as well.
    return pixelsPerUnit > 0 && side >= 0 && side <= std::ceil(MaxResizePixels / pixelsPerUnit);
}

// Unit and resolution are read before the check because the bound on width and height depends on
// both. The size message goes through SetError, so an earlier message from the same file is kept
// instead.
TBySizeInfo ReadBySize(const TXmlNode& node, QString& error) {
    const TXmlAttributeReader read(node, error);
    TBySizeInfo info;
    info.Width = read.Real("width", info.Width);
    info.Height = read.Real("height", info.Height);
    info.Unit = static_cast<std::uint8_t>(read.Enumeration("unit", info.Unit, suMm));
    info.Resolution =
        read.Integer("resolution", info.Resolution, MinResizeResolution, MaxResizeResolution);
    if (!SideWithinBounds(info.Width, info.Unit, info.Resolution) ||
        !SideWithinBounds(info.Height, info.Unit, info.Resolution))
        SetError(error, QStringLiteral("the size %1 x %2 is out of range")
                            .arg(FormatReal(info.Width), FormatReal(info.Height)));
    info.Rule = static_cast<std::uint8_t>(read.Enumeration("rule", info.Rule, srCrop));
    info.Switch = read.Boolean("switch", info.Switch);
    info.Mode = static_cast<std::uint8_t>(read.Enumeration("mode", info.Mode, rmOnlyReduce));
    info.Filter = read.Enumeration("filter", info.Filter, rfBicubic);
    info.Background = read.ColorText("background", info.Background);
    return info;
}

TByPercentInfo ReadByPercent(const TXmlNode& node, QString& error) {
    const TXmlAttributeReader read(node, error);
    TByPercentInfo info;
    info.Percent = read.Integer("percent", info.Percent, MinResizePercent, MaxResizePercent);
    info.Filter = read.Enumeration("filter", info.Filter, rfBicubic);
    return info;
}

// The option record must be the one its type names.
bool SizeMatchesType(const TResizeInfo& info) {
    switch (info.ResizeType) {
    case rtBySize:
        return info.BySize() != nullptr;
    case rtByPercent:
        return info.ByPercent() != nullptr;
    // Any other type, original size included, must carry no option record.
    default:
        return !info.HasPInfo();
    }
}

// ResizeType is held to the three listed types. If several BySize or ByPercent children appear,
// each replaces PInfo in turn and the last one is kept.
TResizeInfo ReadSize(const TXmlNode& node, QString& error) {
    const TXmlAttributeReader read(node, error);
    TResizeInfo info;
    info.ResizeType = static_cast<TResizeType>(
        read.Choice("resizeType", info.ResizeType, {rtBySize, rtByPercent, rtOriginalSize}));
    info.Width = read.Integer("width", info.Width);
    info.Height = read.Integer("height", info.Height);
    for (const TXmlNode& child : node.Children) {
        if (child.IsElement(u"BySize"))
            info.PInfo = ReadBySize(child, error);
        else if (child.IsElement(u"ByPercent"))
            info.PInfo = ReadByPercent(child, error);
    }
    // Checked after all children are read. A resizeType of rtBySize with only a <ByPercent> child
    // is an error, and so is rtOriginalSize with any option child.
    if (!SizeMatchesType(info))
        SetError(error, QStringLiteral("the size settings do not match their type"));
    return info;
}

void WriteAlign(QXmlStreamWriter& writer, const TAlignInfo& align) {
    writer.writeEmptyElement(QStringLiteral("Align"));
    PutInt(writer, "mode", align.ModeIdx);
    PutInt(writer, "offsetX", align.OffsetX);
    PutInt(writer, "offsetY", align.OffsetY);
}

// Values beyond a field's range are held to it, as the template reader holds them.
TAlignInfo ReadAlign(const TXmlNode& node, const TRange<int>& offsets, QString& error) {
    const TXmlAttributeReader read(node, error);
    TAlignInfo align;
    // The offsets take the range the caller passes, which comes from the watermark's own type.
    align.ModeIdx = static_cast<TAlignMode>(read.Enumeration("mode", align.ModeIdx, amButtomRight));
    align.OffsetX = read.Integer("offsetX", align.OffsetX, offsets);
    align.OffsetY = read.Integer("offsetY", align.OffsetY, offsets);
    return align;
}

// The attributes that both watermarks carry on their own element.
template <typename TInfo>
void WritePlacement(QXmlStreamWriter& writer, const TInfo& info, float rotate) {
    // Called right after the watermark's start element so these land on it as attributes. Rotate
    // is passed apart because the two info types name that field differently.
    PutInt(writer, "wrapMode", info.Mode);
    PutReal(writer, "scale", info.Scale);
    PutReal(writer, "rotate", rotate);
    PutInt(writer, "gap", info.Gap);
    PutInt(writer, "opacity", info.Opacity);
}

// Reads back what WritePlacement writes, from the same element, plus any <Align> child; a later
// <Align> replaces an earlier one. Scale, gap and opacity are held to the ranges each info type
// declares, while rotate has no bound.
template <typename TInfo>
void ReadPlacement(const TXmlNode& node, TInfo& info, float& rotate, QString& error) {
    const TXmlAttributeReader read(node, error);
    info.Mode = static_cast<TWrapMode>(read.Enumeration("wrapMode", info.Mode, wmTile));
    info.Scale = read.Real("scale", info.Scale, TInfo::StoredScaleRange);
    rotate = read.Real("rotate", rotate);
    info.Gap = read.Integer("gap", info.Gap, TInfo::GapRange);
    info.Opacity = read.Integer("opacity", info.Opacity, TInfo::OpacityRange);
    for (const TXmlNode& child : node.Children) {
        if (child.IsElement(u"Align"))
            info.Align = ReadAlign(child, TInfo::OffsetRange, error);
    }
}

void WriteTextWatermark(QXmlStreamWriter& writer, const TTextWatermarkInfo& info) {
    writer.writeStartElement(QStringLiteral("TextWatermark"));
    WritePlacement(writer, info, info.Rotate);
    WriteTextInfoElement(writer, info.TextInfo);
    // Written straight after the TextInfo element so they become its attributes; ReadTextWatermark
    // looks for isPre and count on <TextInfo>.
    PutBool(writer, "isPre", info.TextInfo.IsPre);
    PutInt(writer, "count", info.TextInfo.Count);
    WriteAlign(writer, info.Align);
    if (info.Shadow)
        WriteShadowElement(writer, *info.Shadow);
    writer.writeEndElement();
}

// The watermark's own attributes and <Align> come through ReadPlacement. From <TextInfo>,
// ReadTextInfoElement takes its part and this function then reads isPre and count from the same
// element.
TTextWatermarkInfo ReadTextWatermark(const TXmlNode& node, QString& error) {
    TTextWatermarkInfo info;
    ReadPlacement(node, info, info.Rotate, error);
    for (const TXmlNode& child : node.Children) {
        if (child.IsElement(u"TextInfo")) {
            ReadTextInfoElement(child, info.TextInfo, error);
            const TXmlAttributeReader read(child, error);
            info.TextInfo.IsPre = read.Boolean("isPre", info.TextInfo.IsPre);
            info.TextInfo.Count = read.Integer("count", info.TextInfo.Count, TTextInfo::CountRange);
        } else if (child.IsElement(u"Shadow")) {
            info.Shadow = ReadShadowElement(child, error);
        }
    }
    return info;
}

void WriteImageWatermark(QXmlStreamWriter& writer, const TImageWatermarkInfo& info) {
    writer.writeStartElement(QStringLiteral("ImageWatermark"));
    PutText(writer, "imageFileName", info.ImageFileName);
    WritePlacement(writer, info, info.rotate);
    WriteAlign(writer, info.Align);
    writer.writeEndElement();
}

TImageWatermarkInfo ReadImageWatermark(const TXmlNode& node, QString& error) {
    TImageWatermarkInfo info;
    info.ImageFileName = TXmlAttributeReader(node, error).Text("imageFileName", QString());
    ReadPlacement(node, info, info.rotate, error);
    return info;
}

// Either part may be missing. A <Watermark> with no children reads back as a record with neither
// part.
void WriteWatermark(QXmlStreamWriter& writer, const TWatermarkInfo& info) {
    writer.writeStartElement(QStringLiteral("Watermark"));
    if (info.TwmInfo)
        WriteTextWatermark(writer, *info.TwmInfo);
    if (info.IwmInfo)
        WriteImageWatermark(writer, *info.IwmInfo);
    writer.writeEndElement();
}

// A second <TextWatermark> or <ImageWatermark> replaces the first one read.
TWatermarkInfo ReadWatermark(const TXmlNode& node, QString& error) {
    TWatermarkInfo info;
    for (const TXmlNode& child : node.Children) {
        if (child.IsElement(u"TextWatermark"))
            info.TwmInfo = ReadTextWatermark(child, error);
        else if (child.IsElement(u"ImageWatermark"))
            info.IwmInfo = ReadImageWatermark(child, error);
    }
    return info;
}

void WriteCorrection(QXmlStreamWriter& writer, const TCorrectionInfo& info) {
    writer.writeEmptyElement(QStringLiteral("Correction"));
    PutInt(writer, "brightness", info.Brightness);
    PutInt(writer, "contrast", info.Contrast);
    PutInt(writer, "saturation", info.Saturation);
    PutInt(writer, "blur", info.Blur);
    PutInt(writer, "sharpen", info.Sharpen);
    PutBool(writer, "grayscale", info.Grayscale);
    PutBool(writer, "isPre", info.IsPre);
}

// A profile keeps the sliders' positions; values beyond them are held to them.
TCorrectionInfo ReadCorrection(const TXmlNode& node, QString& error) {
    const TXmlAttributeReader read(node, error);
    TCorrectionInfo info;
    constexpr TRange<int> slider = TCorrectionInfo::SliderRange;
    info.Brightness = read.Integer("brightness", info.Brightness, slider);
    info.Contrast = read.Integer("contrast", info.Contrast, slider);
    info.Saturation = read.Integer("saturation", info.Saturation, slider);
    info.Blur = read.Integer("blur", info.Blur, slider);
    // Sharpen has its own range rather than the shared slider range.
    info.Sharpen = read.Integer("sharpen", info.Sharpen, TCorrectionInfo::SharpenRange);
    info.Grayscale = read.Boolean("grayscale", info.Grayscale);
    info.IsPre = read.Boolean("isPre", info.IsPre);
    return info;
}

void WriteRename(QXmlStreamWriter& writer, const TRenameInfo& info) {
    writer.writeEmptyElement(QStringLiteral("Rename"));
    PutInt(writer, "index", info.Index);
    PutText(writer, "wild", info.Wild);
    PutBool(writer, "advance", info.IsAdvance);
}

TRenameInfo ReadRename(const TXmlNode& node, QString& error) {
    const TXmlAttributeReader read(node, error);
    TRenameInfo info;
    // Index is held to the positions up to rpOriginalNameCounter; the wildcard text has no bound.
    info.Index = read.Enumeration("index", info.Index, rpOriginalNameCounter);
    info.Wild = read.Text("wild", info.Wild);
    info.IsAdvance = read.Boolean("advance", info.IsAdvance);
    return info;
}

void WriteBorder(QXmlStreamWriter& writer, const TBorderInfo& info) {
    writer.writeEmptyElement(QStringLiteral("Border"));
    PutInt(writer, "left", info.Left);
    PutInt(writer, "right", info.Right);
    PutInt(writer, "top", info.Top);
    PutInt(writer, "bottom", info.Bottom);
    PutColor(writer, "color", info.Color);
    PutInt(writer, "borderMethod", info.BorderMethod);
    PutBool(writer, "applyBorder", info.ApplyBorder);
    // The Mode flag is stored under the name "advanced", and ReadBorder reads it back from that
    // name.
    PutBool(writer, "advanced", info.Mode);
}

TBorderInfo ReadBorder(const TXmlNode& node, QString& error) {
    const TXmlAttributeReader read(node, error);
    TBorderInfo info;
    // The method is read first because the range for the four sides depends on it; reading the
    // sides before it would bound them by the default method's range.
    info.BorderMethod = read.Enumeration("borderMethod", info.BorderMethod, byPersent);
    const TRange<int> range = TBorderInfo::SideRange(static_cast<TBorderMode>(info.BorderMethod));
    info.Left = read.Integer("left", info.Left, range.Min, range.Max);
    info.Right = read.Integer("right", info.Right, range.Min, range.Max);
    info.Top = read.Integer("top", info.Top, range.Min, range.Max);
    info.Bottom = read.Integer("bottom", info.Bottom, range.Min, range.Max);
    info.Color = read.ColorText("color", info.Color);
    info.ApplyBorder = read.Boolean("applyBorder", info.ApplyBorder);
    info.Mode = read.Boolean("advanced", info.Mode);
    return info;
}

// Every element the reader takes, with its attributes and child elements; anything else in a
// file is ignored and named to the user. "textLine" stands for textLine0, textLine1, ...
struct TElementParts {
    const char* Name;
    std::initializer_list<const char*> Attributes;
    std::initializer_list<const char*> Children;
};

// This one entry stands for the numbered family textLine0, textLine1 and so on. IsReadLine decides
// which of those names count as read.
constexpr const char* LinePrefix = "textLine";

// The report is only as good as this table: it must list exactly what the Read functions take.
// Name on <Profile> is listed even though ReadProfileFile takes the name from the file name
// instead.
const TElementParts KnownElements[] = {
    {"Profile",
     {"Name", "Format", "Category", "Description"},
     {"FormatSettings", "Size", "Watermark", "Correction", "Rename", "Border"}},
    {"FormatSettings",
     {"quality", "interlaced", "pageSize", "inOneDocument", "compression", "frameDelay",
      "animated"},
     {}},
    {"Size", {"resizeType", "width", "height"}, {"BySize", "ByPercent"}},
    {"BySize",
     {"width", "height", "unit", "resolution", "rule", "switch", "mode", "filter", "background"},
     {}},
    {"ByPercent", {"percent", "filter"}, {}},
    {"Watermark", {}, {"TextWatermark", "ImageWatermark"}},
    {"TextWatermark",
     {"wrapMode", "scale", "rotate", "gap", "opacity"},
     {"TextInfo", "Align", "Shadow"}},
    {"ImageWatermark",
     {"imageFileName", "wrapMode", "scale", "rotate", "gap", "opacity"},
     {"Align"}},
    {"TextInfo",
     {LinePrefix, "fontName", "fontColor", "fontStyle", "fontAlign", "edgeEnable", "edgeThickness",
      "edgeColor", "isPre", "count"},
     {}},
    {"Align", {"mode", "offsetX", "offsetY"}, {}},
    {"Shadow", {"angle", "distance", "blur", "opacity", "color"}, {}},
    {"Correction",
     {"brightness", "contrast", "saturation", "blur", "sharpen", "grayscale", "isPre"},
     {}},
    {"Rename", {"index", "wild", "advance"}, {}},
    {"Border",
     {"left", "right", "top", "bottom", "color", "borderMethod", "applyBorder", "advanced"},
     {}},
};

// Exact, case-sensitive match; unknown names give nullptr.
const TElementParts* PartsOf(const QString& element) {
    for (const TElementParts& parts : KnownElements) {
        if (element == QLatin1String(parts.Name))
            return &parts;
    }
    return nullptr;
}

bool Lists(std::initializer_list<const char*> names, QStringView name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const char* known) { return name == QLatin1String(known); });
}

// LineName(3) gives "textLine3".
QString LineName(int index) {
    return QLatin1String(LinePrefix) + QString::number(index);
}

// The lines are read from textLine0 up to the first number missing.
bool IsReadLine(const TXmlNode& node, QStringView name) {
    // "textLine02" parses to 2 but differs from "textLine2", and "textLine-1" gives a negative
    // index, so both are reported as ignored. "textLine2" counts only when textLine0 and textLine1
    // are present too.
    if (!name.startsWith(QLatin1String(LinePrefix)))
        return false;
    bool number = false;
    const int index = name.mid(qstrlen(LinePrefix)).toInt(&number);
    if (!number || index < 0 || name != LineName(index))
        return false;
    for (int i = 0; i < index; ++i) {
        if (!node.HasAttribute(LineName(i)))
            return false;
    }
    return true;
}

// Descends only into children that the parent's entry lists and that have an entry of their own. A
// known element found under the wrong parent is reported as a whole, and nothing inside it is
// checked.
void CollectIgnored(const TXmlNode& node, const TElementParts& parts, QStringList& ignored) {
    for (const QXmlStreamAttribute& attribute : node.Attributes) {
        const QStringView name = attribute.name();
        // Numbered line attributes are accepted only on <TextInfo>.
        const bool line = node.IsElement(u"TextInfo") && IsReadLine(node, name);
        if (!line && !Lists(parts.Attributes, name))
            ignored << QStringLiteral("the attribute \"%1\" of <%2>").arg(name, node.Name);
    }
    for (const TXmlNode& child : node.Children) {
        // Only elements are checked; other kinds of node are passed over.
        if (child.Kind != TXmlNode::xnElement)
            continue;
        const TElementParts* known =
            Lists(parts.Children, child.Name) ? PartsOf(child.Name) : nullptr;
        if (known)
            CollectIgnored(child, *known, ignored);
        else
            ignored << QStringLiteral("the element <%1> in <%2>").arg(child.Name, node.Name);
    }
}

// Children other than the six records are skipped here. A record that appears twice is read twice,
// and the later one is kept.
void ReadRecord(const TXmlNode& node, TProfile& profile, QString& error) {
    if (node.IsElement(u"FormatSettings"))
        profile.FormatPointer = ReadFormat(node, error);
    else if (node.IsElement(u"Size"))
        profile.SizePointer = ReadSize(node, error);
    else if (node.IsElement(u"Watermark"))
        profile.WatermarkPointer = ReadWatermark(node, error);
    else if (node.IsElement(u"Correction"))
        profile.CorrectionPointer = ReadCorrection(node, error);
    else if (node.IsElement(u"Rename"))
        profile.RenamePointer = ReadRename(node, error);
    else if (node.IsElement(u"Border"))
        profile.BorderPointer = ReadBorder(node, error);
}
} // namespace

// The records are written in a fixed order and only when the profile holds them, so an unset
// record leaves no element in the file.
TResult<> WriteProfileFile(const QString& path, const TProfile& profile) {
    return SaveXmlDocument(path, [&](QXmlStreamWriter& writer) {
        writer.writeStartElement(QStringLiteral("Profile"));
        PutText(writer, "Name", profile.Name);
        PutInt(writer, "Format", profile.Format);
        PutText(writer, "Category", profile.Category);
        PutText(writer, "Description", profile.Description);
        if (profile.FormatPointer)
            WriteFormat(writer, *profile.FormatPointer);
        if (profile.SizePointer)
            WriteSize(writer, *profile.SizePointer);
        if (profile.WatermarkPointer)
            WriteWatermark(writer, *profile.WatermarkPointer);
        if (profile.CorrectionPointer)
            WriteCorrection(writer, *profile.CorrectionPointer);
        if (profile.RenamePointer)
            WriteRename(writer, *profile.RenamePointer);
        if (profile.BorderPointer)
            WriteBorder(writer, *profile.BorderPointer);
        writer.writeEndElement();
    });
}

// Without a root, the loader's own error is returned. The profile name comes from the file name
// without its last suffix: "a.b.xml" gives "a.b". The Name attribute is not read.
TResult<TProfile> ReadProfileFile(const QString& path, QStringList* ignored) {
    const TXmlDocument document = LoadXmlDocument(path);
    if (!document.Root)
        return TFailure{document.Error};
    const TXmlNode& root = *document.Root;
    if (!root.IsElement(u"Profile"))
        return TFailure{QStringLiteral("the root element is not <Profile>")};
    QString error;
    const TXmlAttributeReader read(root, error);
    TProfile profile;
    profile.Name = QFileInfo(path).completeBaseName();
    profile.Format = static_cast<TImageFormat>(read.Enumeration("Format", profile.Format, ifIco));
    profile.Category = read.Text("Category", QString());
    profile.Description = read.Text("Description", QString());
    for (const TXmlNode& node : root.Children)
        ReadRecord(node, profile, error);
    // Any message set while reading fails the whole file, so a partly read profile is never
    // returned.
    if (!error.isEmpty())
        return TFailure{error};
    // PartsOf always finds an entry here, since the root was already checked to be <Profile>.
    if (ignored)
        CollectIgnored(root, *PartsOf(root.Name), *ignored);
    return profile;
}
