/*
 * Makes the first-run templates. Each starter pairs a template name with a text or an image
 * watermark set-up built in code. WriteStarterTemplates writes the logo picture and then one
 * ".xml" per starter through WriteTemplateFile, all into the same folder. The logo template refers
 * to that picture by its full path. StarterTemplateNames walks the same list, so the names come in
 * the order the files are written.
 */
#include "templates/StarterTemplates.h"

#include "core/SaveFile.h"
#include "core/Utility.h"
#include "templates/TemplateFile.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>

#include <vector>

namespace {
constexpr int MarkSide = 256;
const QString MarkFileName = QStringLiteral("Orvelle mark.png");

// One starter: the template name, which also becomes its file name before ".xml", and settings in
// which one of the two watermarks is set.
struct TStarter {
    QString Name;
    TWatermarkInfo Settings;
};

// Common base of the text starters: the given lines and colour, with the edge turned off. Each
// starter then changes only what it needs.
TTextWatermarkInfo Text(const QStringList& lines, TGPColor color) {
    TTextWatermarkInfo text;
    text.TextInfo.Text = lines;
    text.TextInfo.FontColor = color;
    text.TextInfo.EdgeEnable = false;
    return text;
}

TStarter Copyright() {
    TTextWatermarkInfo text =
        Text({QStringLiteral("\u00A9 {TIME_Year} Your Name")}, MakeGPColor(255, 255, 255, 255));
    text.TextInfo.FontStyle = fsBold;
    text.Align = {amButtomRight, -3, -3};
    text.Scale = 40;
    text.Opacity = 95;
    text.Shadow = TShadowInfo{45, 12, 85, 4.0f, clBlack};
    return {QStringLiteral("Copyright corner"), {text, std::nullopt}};
}

TStarter Tiled() {
    TTextWatermarkInfo text = Text({QStringLiteral("PROOF")}, MakeGPColor(255, 255, 255, 255));
    text.TextInfo.FontStyle = fsBold;
    text.TextInfo.EdgeEnable = true;
    text.TextInfo.EdgeThickness = 40;
    text.TextInfo.EdgeColor = MakeGPColor(255, 64, 64, 64);
    text.Mode = wmTile;
    text.Scale = 22;
    text.Gap = 80;
    text.Rotate = -30;
    text.Opacity = 35;
    return {QStringLiteral("Diagonal proof tiles"), {text, std::nullopt}};
}

TStarter Caption() {
    TTextWatermarkInfo text =
        Text({QStringLiteral("Your caption here"), QStringLiteral("{EXIF_DateOriginal}")},
             MakeGPColor(255, 255, 255, 255));
    text.TextInfo.FontAlign = saCenter;
    text.TextInfo.EdgeEnable = true;
    text.TextInfo.EdgeThickness = 60;
    text.TextInfo.EdgeColor = MakeGPColor(255, 32, 32, 32);
    text.Align = {amButtomCenter, 0, -4};
    text.Scale = 55;
    text.Opacity = 90;
    return {QStringLiteral("Caption and capture date"), {text, std::nullopt}};
}

TStarter Logo(const QString& markPath) {
    TImageWatermarkInfo image;
    image.ImageFileName = markPath;
    image.Align = {amTopRight, -3, 3};
    image.Scale = 18;
    image.Opacity = 80;
    return {QStringLiteral("Logo corner"), {std::nullopt, image}};
}

// The list is built fresh on each call. The path only reaches the logo starter, so a caller that
// wants names alone can pass an empty one.
std::vector<TStarter> Starters(const QString& markPath) {
    return {Copyright(), Tiled(), Caption(), Logo(markPath)};
}

TResult<> WriteMark(const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is encoded into memory first, so nothing is written when encoding fails.
    if (!StarterMark().save(&buffer, "PNG"))
        return TFailure{QStringLiteral("the picture \"%1\" could not be encoded").arg(path)};
    return WriteFileAtomic(path, png);
}
} // namespace

QImage StarterMark() {
    QImage mark(MarkSide, MarkSide, QImage::Format_ARGB32_Premultiplied);
    // A new QImage's pixels start uninitialised, so this fill gives the drawing its transparent
    // ground.
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(MarkSide / 2.0, MarkSide / 2.0);
    // A white ring with a dark rim reads on light and dark pictures alike.
    painter.setPen(QPen(QColor(40, 40, 40), MarkSide * 0.03));
    painter.setBrush(Qt::white);
    // With a side of 256 the ring's radius is about 117.8 and its pen about 7.7 wide. Its outer
    // edge therefore reaches about 121.6, inside the 128 from the centre to the border.
    painter.drawEllipse(centre, MarkSide * 0.46, MarkSide * 0.46);
    painter.setBrush(QColor(0x23, 0x4d, 0x86));
    painter.drawEllipse(centre, MarkSide * 0.34, MarkSide * 0.34);
    // A lens's aperture: a white dot with a highlight.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(centre, MarkSide * 0.12, MarkSide * 0.12);
    painter.setBrush(QColor(255, 255, 255, 150));
    painter.drawEllipse(centre + QPointF(-MarkSide * 0.15, -MarkSide * 0.15), MarkSide * 0.05,
                        MarkSide * 0.05);
    return mark;
}

QStringList StarterTemplateNames() {
    QStringList names;
    for (const TStarter& starter : Starters(QString()))
        names << starter.Name;
    return names;
}

TResult<> WriteStarterTemplates(const QString& folder) {
    const QString base = IncludeTrailingSlash(folder);
    const QString markPath = base + MarkFileName;
    // A failed picture does not stop the templates: each one is still attempted. The result takes
    // a template's outcome only while no failure has been kept, so the first failure is the one
    // returned.
    TResult<> written = WriteMark(markPath);
    for (const TStarter& starter : Starters(markPath)) {
        TResult<> one = WriteTemplateFile(base + starter.Name + QStringLiteral(".xml"),
                                          starter.Name, &starter.Settings);
        if (written.ok())
            written = std::move(one);
    }
    return written;
}
