/*
 * Writes and reads the TextInfo and Shadow elements as flat attribute lists. Writers turn each
 * field into text through the number and colour helpers. Readers go through a TXmlAttributeReader,
 * which keeps the default for a bad value and records only the first error, so one malformed file
 * yields one message.
 */
#include "templates/WatermarkXml.h"

#include "core/NumberText.h"
#include "templates/TemplateEncoding.h"
#include "templates/XmlAttributes.h"

#include <QXmlStreamWriter>

namespace {
constexpr TGPColor OpaqueBlack = MakeGPColor(255, 0, 0, 0);
constexpr float DefaultEdgeThickness = 50;

// Index 0 gives "textLine0". The writer and the reader share this key, so the names always match.
QString LineKey(int index) {
    return QStringLiteral("textLine%1").arg(index);
}
} // namespace

void WriteTextInfoElement(QXmlStreamWriter& writer, const TTextInfo& info) {
    // QXmlStreamWriter takes attributes only right after an element is opened, so every attribute
    // follows at once and the element has no children.
    writer.writeEmptyElement(QStringLiteral("TextInfo"));
    for (int i = 0; i < info.Text.size(); ++i)
        writer.writeAttribute(LineKey(i), info.Text[i]);
    writer.writeAttribute(QStringLiteral("fontName"), info.FontName);
    writer.writeAttribute(QStringLiteral("fontColor"), GPColorToNumber(info.FontColor));
    writer.writeAttribute(QStringLiteral("fontStyle"),
                          QString::number(FontStyleToNumber(info.FontStyle)));
    writer.writeAttribute(QStringLiteral("fontAlign"), QString::number(info.FontAlign));
    writer.writeAttribute(QStringLiteral("edgeEnable"), BoolToText(info.EdgeEnable));
    writer.writeAttribute(QStringLiteral("edgeThickness"), FormatReal(info.EdgeThickness));
    writer.writeAttribute(QStringLiteral("edgeColor"), GPColorToNumber(info.EdgeColor));
}

void ReadTextInfoElement(const TXmlNode& node, TTextInfo& info, QString& error) {
    const TXmlAttributeReader read(node, error);
    // Lines are read only while the numbers run on: with textLine0, textLine1 and textLine3, only
    // two lines are read.
    info.Text.clear();
    // One line past the bound is enough to refuse the text.
    for (int i = 0; i <= TTextInfo::LineCountRange.Max && node.HasAttribute(LineKey(i)); ++i)
        info.Text.append(node.Attribute(LineKey(i)));
    const QString refusal =
        TextSizeRefusal(info.Text, QStringLiteral("the text of <%1>").arg(node.Name));
    // A refusal found here is kept only if no earlier attribute error was recorded.
    if (!refusal.isEmpty() && error.isEmpty())
        error = refusal;
    info.FontName = read.Text("fontName", QStringLiteral("Arial"));
    info.FontColor = read.ColorNumber("fontColor", OpaqueBlack);
    if (read.Has("fontStyle"))
        info.FontStyle = NumberToFontStyle(read.Integer("fontStyle", 0));
    // Values from 0 to saRight are taken; any other value records an error and keeps the current
    // alignment.
    info.FontAlign =
        static_cast<TStringAlign>(read.Enumeration("fontAlign", info.FontAlign, saRight));
    info.EdgeEnable = read.Boolean("edgeEnable", false);
    info.EdgeThickness =
        read.Real("edgeThickness", DefaultEdgeThickness, TTextInfo::EdgeThicknessRange);
    info.EdgeColor = read.ColorNumber("edgeColor", OpaqueBlack);
}

void WriteShadowElement(QXmlStreamWriter& writer, const TShadowInfo& shadow) {
    writer.writeEmptyElement(QStringLiteral("Shadow"));
    writer.writeAttribute(QStringLiteral("angle"), QString::number(shadow.Angle));
    writer.writeAttribute(QStringLiteral("distance"), QString::number(shadow.Distance));
    writer.writeAttribute(QStringLiteral("blur"), FormatReal(shadow.Blur));
    writer.writeAttribute(QStringLiteral("opacity"), QString::number(shadow.Opacity));
    writer.writeAttribute(QStringLiteral("color"), ColorToText(shadow.Color));
}

TShadowInfo ReadShadowElement(const TXmlNode& node, QString& error) {
    const TXmlAttributeReader read(node, error);
    TShadowInfo shadow;
    // Each value outside its range is clamped rather than refused. Text that cannot be read
    // records an error and falls back to 0.
    shadow.Angle = read.Integer("angle", 0, TShadowInfo::AngleRange);
    shadow.Distance = read.Integer("distance", 0, TShadowInfo::DistanceRange);
    shadow.Blur = read.Real("blur", 0, TShadowInfo::BlurRange);
    shadow.Opacity = read.Integer("opacity", 0, TShadowInfo::OpacityRange);
    shadow.Color = read.ColorText("color", clBlack);
    return shadow;
}
