/*
 * Writes and reads the template XML. The "Template" root carries the name; under
 * "WatermarSettings" sit an optional "TextWatermark" and an optional "ImageWatermark", each a list
 * of empty elements with attributes. Writing goes through SaveXmlDocument with a callback. Reading
 * loads the whole tree, fills one TWatermarkInfo and gathers problems in one error string through
 * TXmlAttributeReader; ReadTemplateFile turns that string into a failure. ReadPlacement handles
 * the elements both watermark kinds share, so the two readers only look at their own.
 */
#include "templates/TemplateFile.h"

#include "core/NumberText.h"
#include "core/XmlDocument.h"
#include "templates/WatermarkXml.h"
#include "templates/XmlAttributes.h"

#include <QFileInfo>
#include <QXmlStreamWriter>

namespace {
constexpr int DefaultOpacity = 100;
constexpr float DefaultTileScale = 10;

// What a watermark holds before its elements are read: the values of missing attributes.
TTextWatermarkInfo FreshTextWatermark() {
    TTextWatermarkInfo info;
    // Cleared explicitly, so a file without text lines leaves the watermark with none.
    info.TextInfo.Text.clear();
    info.TextInfo.EdgeEnable = false;
    info.TextInfo.EdgeThickness = 50;
    info.TextInfo.EdgeColor = MakeGPColor(255, 0, 0, 0);
    info.Align = {amTopLeft, 0, 0};
    info.Scale = 0;
    info.Opacity = DefaultOpacity;
    return info;
}

TImageWatermarkInfo FreshImageWatermark() {
    TImageWatermarkInfo info;
    info.Align = {amTopLeft, 0, 0};
    info.Scale = 0;
    info.Opacity = DefaultOpacity;
    return info;
}

void WriteValue(QXmlStreamWriter& writer, const char* element, const char* attribute,
                const QString& value) {
    writer.writeEmptyElement(QLatin1String(element));
    writer.writeAttribute(QLatin1String(attribute), value);
}

// Only one placement is written: a manual watermark keeps its corner and offsets, and any other
// wrap mode keeps scale and gap instead.
void WriteAlign(QXmlStreamWriter& writer, TWrapMode mode, const TAlignInfo& align, float scale,
                int gap) {
    writer.writeEmptyElement(QStringLiteral("Align"));
    writer.writeAttribute(QStringLiteral("wrapMode"), QString::number(mode));
    if (mode == wmManual) {
        writer.writeAttribute(QStringLiteral("mode"), QString::number(align.ModeIdx));
        writer.writeAttribute(QStringLiteral("offsetX"), QString::number(align.OffsetX));
        writer.writeAttribute(QStringLiteral("offsetY"), QString::number(align.OffsetY));
    } else {
        writer.writeAttribute(QStringLiteral("scale"), FormatReal(scale));
        writer.writeAttribute(QStringLiteral("gap"), QString::number(gap));
    }
}

void WriteTextWatermark(QXmlStreamWriter& writer, const TTextWatermarkInfo& info) {
    writer.writeStartElement(QStringLiteral("TextWatermark"));
    WriteTextInfoElement(writer, info.TextInfo);
    WriteAlign(writer, info.Mode, info.Align, info.Scale, info.Gap);
    WriteValue(writer, "Rotate", "rotate", FormatReal(info.Rotate));
    // Written for every wrap mode, since a manual Align carries no scale. Being read after Align,
    // it sets the final Scale.
    WriteValue(writer, "Scale", "scale", FormatReal(info.Scale));
    WriteValue(writer, "Opacity", "opacity", QString::number(info.Opacity));
    // A text watermark without a shadow writes no Shadow element; reading resets the shadow first,
    // so that absence reads back as no shadow.
    if (info.Shadow)
        WriteShadowElement(writer, *info.Shadow);
    writer.writeEndElement();
}

void WriteImageWatermark(QXmlStreamWriter& writer, const TImageWatermarkInfo& info) {
    writer.writeStartElement(QStringLiteral("ImageWatermark"));
    WriteValue(writer, "ImageFile", "imageFileName", info.ImageFileName);
    WriteAlign(writer, info.Mode, info.Align, info.Scale, info.Gap);
    WriteValue(writer, "Rotate", "rotate", FormatReal(info.rotate));
    WriteValue(writer, "Scale", "scale", FormatReal(info.Scale));
    WriteValue(writer, "Opacity", "opacity", QString::number(info.Opacity));
    writer.writeEndElement();
}

// The placement part that every watermark shares; the element names are the same for both.
template <typename TInfo>
bool ReadPlacement(const TXmlNode& node, TInfo& info, float& rotate, QString& error) {
    // Returns true when the node is one of the shared elements, after reading it; false tells the
    // caller to try its own elements. The reader reports its problems into error.
    const TXmlAttributeReader read(node, error);
    if (node.IsElement(u"Scale")) {
        info.Scale = read.Real("scale", 0, TInfo::StoredScaleRange);
    } else if (node.IsElement(u"Align")) {
        // wrapMode is limited to wmManual through wmTile. The mode decides which Align attributes
        // are read, mirroring WriteAlign.
        info.Mode = static_cast<TWrapMode>(read.Enumeration("wrapMode", wmManual, wmTile));
        if (info.Mode == wmManual) {
            info.Align.ModeIdx =
                static_cast<TAlignMode>(read.Enumeration("mode", 0, amButtomRight));
            info.Align.OffsetX = read.Integer("offsetX", 0, TInfo::OffsetRange);
            info.Align.OffsetY = read.Integer("offsetY", 0, TInfo::OffsetRange);
        } else {
            // A tiled Align without a scale attribute gets DefaultTileScale, 10, while a Scale
            // element without one gets 0.
            info.Scale = read.Real("scale", DefaultTileScale, TInfo::StoredScaleRange);
            info.Gap = read.Integer("gap", 0, TInfo::GapRange);
        }
    } else if (node.IsElement(u"Rotate")) {
        // Written as a real, so read as one: dragging in the preview gives fractions.
        rotate = read.Real("rotate", 0);
    } else if (node.IsElement(u"Opacity")) {
        info.Opacity = read.Integer("opacity", DefaultOpacity, TInfo::OpacityRange);
    } else {
        return false;
    }
    return true;
}

void ReadTextWatermark(const TXmlNode& node, TWatermarkInfo& settings, QString& error) {
    // A text set-up left by an earlier TextWatermark element is read into again, so a second
    // element only changes the values it holds.
    if (!settings.TwmInfo)
        settings.TwmInfo = FreshTextWatermark();
    TTextWatermarkInfo& info = *settings.TwmInfo;
    // Cleared first, so only a Shadow element gives a shadow. IsPre is set true for every text
    // watermark read here.
    info.Shadow.reset();
    info.TextInfo.IsPre = true;
    for (const TXmlNode& child : node.Children) {
        if (ReadPlacement(child, info, info.Rotate, error))
            continue;
        if (child.IsElement(u"TextInfo"))
            ReadTextInfoElement(child, info.TextInfo, error);
        else if (child.IsElement(u"Shadow"))
            info.Shadow = ReadShadowElement(child, error);
    }
}

void ReadImageWatermark(const TXmlNode& node, TWatermarkInfo& settings, QString& error) {
    if (!settings.IwmInfo)
        settings.IwmInfo = FreshImageWatermark();
    TImageWatermarkInfo& info = *settings.IwmInfo;
    for (const TXmlNode& child : node.Children) {
        if (ReadPlacement(child, info, info.rotate, error))
            continue;
        if (child.IsElement(u"ImageFile"))
            info.ImageFileName = TXmlAttributeReader(child, error).Text("imageFileName", QString());
    }
}

TWatermarkInfo ReadSettings(const TXmlNode& root, QString& error) {
    TWatermarkInfo settings;
    // Every WatermarSettings group is read into the same settings; other children of the root are
    // skipped.
    for (const TXmlNode& group : root.Children) {
        if (!group.IsElement(u"WatermarSettings"))
            continue;
        for (const TXmlNode& node : group.Children) {
            if (node.IsElement(u"TextWatermark"))
                ReadTextWatermark(node, settings, error);
            else if (node.IsElement(u"ImageWatermark"))
                ReadImageWatermark(node, settings, error);
        }
    }
    return settings;
}
} // namespace

TResult<> WriteTemplateFile(const QString& path, const QString& name,
                            const TWatermarkInfo* settings) {
    return SaveXmlDocument(path, [&](QXmlStreamWriter& writer) {
        writer.writeStartElement(QStringLiteral("Template"));
        writer.writeAttribute(QStringLiteral("Name"), name);
        if (settings) {
            writer.writeStartElement(QStringLiteral("WatermarSettings"));
            // Either watermark may be absent; each one present becomes its own element inside the
            // group.
            if (settings->TwmInfo)
                WriteTextWatermark(writer, *settings->TwmInfo);
            if (settings->IwmInfo)
                WriteImageWatermark(writer, *settings->IwmInfo);
            writer.writeEndElement();
        }
        writer.writeEndElement();
    });
}

TResult<std::optional<TWatermarkInfo>> ReadTemplateFile(const QString& path) {
    // A missing file succeeds with an empty optional. An existing file without settings succeeds
    // with a TWatermarkInfo whose two watermarks are empty.
    if (!QFileInfo::exists(path))
        return std::optional<TWatermarkInfo>();
    const TXmlDocument document = LoadXmlDocument(path);
    if (!document.Root)
        return TFailure{document.Error};
    QString error;
    TWatermarkInfo settings = ReadSettings(*document.Root, error);
    // Any problem recorded while reading fails the whole file, even when settings were filled.
    if (!error.isEmpty())
        return TFailure{error};
    return std::optional<TWatermarkInfo>(std::move(settings));
}
