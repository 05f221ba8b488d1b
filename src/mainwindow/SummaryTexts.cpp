/*
 * Builds the summary captions and hints as plain strings; multi-line texts use "\r" between lines,
 * which the summary list turns into line breaks.
 */
#include "mainwindow/SummaryTexts.h"

#include "rename/RenamePreset.h"
#include "templates/TemplateEncoding.h"

namespace {
const QString None = QStringLiteral("None");
const QString Cr = QStringLiteral("\r");
} // namespace

QString WatermarkSummary(bool image, bool text) {
    if (image && text)
        return QStringLiteral("Image, Text");
    if (image)
        return QStringLiteral("Image");
    return text ? QStringLiteral("Text") : None;
}

QString RenameSummary(const TRenameInfo& rename, const QString& extension) {
    const QString preset = RenamePresetPattern(rename.Index);
    // A preset's pattern wins over the typed one; with no preset pattern, a typed "img_#" with
    // "jpg" gives "img_#.jpg".
    return (preset.isEmpty() ? rename.Wild : preset) + QStringLiteral(".") + extension;
}

QString PdfResizeNote() {
    return QStringLiteral("PDF pages take each picture at its own size: resizing does not apply "
                          "to PDF output.");
}

QString PdfResizeCaption() {
    return QStringLiteral("Own size");
}

QString OneDocumentRenameNote() {
    return QStringLiteral("All pictures go into one document, named in the \"File Name:\" box "
                          "on the Formats page.");
}

QString DocumentSummaryHint(const QString& fileName) {
    return QStringLiteral("One document: ") + fileName;
}

QString BorderSummaryCaption(const TBorderInfo& border) {
    if (!border.ApplyBorder)
        return None;
    // The second line is a fixed "....." marker, so the caption always takes two lines.
    return QStringLiteral("Color : ") + ColorToText(border.Color) + Cr + QStringLiteral(".....");
}

QString BorderSummaryHint(const TBorderInfo& border) {
    if (!border.ApplyBorder)
        return None;
    // Only byPersent counts in percent; every other method counts pixels, so Left 10 reads "Left:
    // 10%" or "Left: 10 pixel".
    const bool percent = border.BorderMethod == byPersent;
    const QString unit = percent ? QStringLiteral("%") : QStringLiteral(" pixel");
    const auto side = [&](const char* name, int value) {
        return Cr + QString::fromLatin1(name) + QString::number(value) + unit;
    };
    // Each side goes on its own line after the colour, and in percent mode a trailing "\r" ends
    // the text.
    return QStringLiteral("Color: ") + ColorToText(border.Color) + side("Left: ", border.Left) +
           side("Right: ", border.Right) + side("Top: ", border.Top) +
           side("Bottom: ", border.Bottom) + (percent ? Cr : QString());
}
