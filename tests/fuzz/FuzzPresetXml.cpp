/*
 * Fuzzes the resize preset reader. The input is read both as a file by ReadResizePresetFile and as
 * bytes by ReadResizePresets. Within MaxPresetFileBytes the two must give the same count, and a
 * larger file must give nothing. Each preset is checked for list items inside their lists, then
 * written by PresetDocument as a one-preset document that must read back with the same name and
 * resize fields. Size presets whose width or height fails HoldsInteger skip the round trip.
 */
#include "FuzzTargets.h"

#include "FuzzRecordCompare.h"
#include "FuzzSupport.h"

#include "geometry/ResizePresetFile.h"

#include <QXmlStreamWriter>

#include <cmath>
#include <limits>

namespace {
// Sizes are read as integers and kept as floats: only those a float holds exactly come back.
bool HoldsInteger(float value) {
    // Widening to double keeps the comparison with the int bounds exact. 1.5f fails trunc, and
    // 2147483648.0f is whole but above INT_MAX. NaN fails the equality, and an infinity fails the
    // bounds.
    const double v = value;
    return v == std::trunc(v) && v >= std::numeric_limits<int>::min() &&
           v <= std::numeric_limits<int>::max();
}

void CheckRanges(const TResizePreset& preset) {
    const TResizeInfo& info = preset.Info;
    if (const TBySizeInfo* size = info.BySize()) {
        FuzzCheck(info.ResizeType == rtBySize, "a size preset is of its type");
        // Filter is bounded at both ends; Unit, Rule and Mode only against the last item named.
        FuzzCheck(size->Unit <= suMm && size->Rule <= srCrop && size->Mode <= rmOnlyReduce &&
                      size->Filter >= 0 && size->Filter <= rfBicubic,
                  "the lists' items of a size preset are items of the lists");
    } else if (const TByPercentInfo* percent = info.ByPercent()) {
        FuzzCheck(info.ResizeType == rtByPercent, "a percent preset is of its type");
        FuzzCheck(percent->Filter >= 0 && percent->Filter <= rfBicubic,
                  "the filter of a percent preset is an item of its list");
    } else {
        FuzzFail(QStringLiteral("a preset holds a size or a percentage"));
    }
}

// Every numeric attribute is written as a decimal integer, widened to qint64.
void Put(QXmlStreamWriter& writer, const char* name, qint64 value) {
    writer.writeAttribute(QLatin1String(name), QString::number(value));
}

// The preset as the one preset of a document.
QByteArray PresetDocument(const TResizePreset& preset) {
    QByteArray document;
    QXmlStreamWriter writer(&document);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("Preset"));
    writer.writeAttribute(QStringLiteral("Name"), preset.Name);
    writer.writeStartElement(QStringLiteral("SizeSettings"));
    if (const TBySizeInfo* size = preset.Info.BySize()) {
        writer.writeEmptyElement(QStringLiteral("BySize"));
        // The casts drop any fraction, which is why CheckRoundTrip writes only sizes that
        // HoldsInteger accepts.
        Put(writer, "width", static_cast<qint64>(size->Width));
        Put(writer, "height", static_cast<qint64>(size->Height));
        Put(writer, "unit", size->Unit);
        Put(writer, "resolution", size->Resolution);
        Put(writer, "rule", size->Rule);
        writer.writeAttribute(QStringLiteral("switch"),
                              size->Switch ? QStringLiteral("true") : QStringLiteral("false"));
        Put(writer, "mode", size->Mode);
        Put(writer, "filter", size->Filter);
        // Background is written as a signed 32-bit number.
        Put(writer, "background", static_cast<qint32>(size->Background));
    } else if (const TByPercentInfo* percent = preset.Info.ByPercent()) {
        writer.writeEmptyElement(QStringLiteral("ByPercent"));
        Put(writer, "percent", percent->Percent);
        Put(writer, "filter", percent->Filter);
    }
    // writeEndDocument also closes SizeSettings and Preset, which are still open.
    writer.writeEndDocument();
    return document;
}

void CheckRoundTrip(const TResizePreset& preset) {
    if (const TBySizeInfo* size = preset.Info.BySize();
        size && (!HoldsInteger(size->Width) || !HoldsInteger(size->Height)))
        return;
    const std::vector<TResizePreset> again = ReadResizePresets(PresetDocument(preset));
    // again[0] is read only after this count check.
    FuzzCheck(again.size() == 1, "a preset written as a document reads back as one preset");
    FuzzCheck(again[0].Name == preset.Name, "a preset's name reads back",
              Shown(preset.Name) + QStringLiteral(" / ") + Shown(again[0].Name));
    const QStringList differences = ResizeDifferences(preset.Info, again[0].Info);
    FuzzCheck(differences.isEmpty(), "a preset reads back as written", differences.join(u' '));
}
} // namespace

void FuzzPresetXml(const QByteArray& data) {
    const std::vector<TResizePreset> presets =
        ReadResizePresetFile(WriteFuzzFile("preset/in.xml", data));
    FuzzCheck(data.size() <= MaxPresetFileBytes || presets.empty(),
              "a file beyond the size limit gives nothing");
    // This compares counts only; the contents are checked below from the file's presets.
    FuzzCheck(ReadResizePresets(data).size() == presets.size() || data.size() > MaxPresetFileBytes,
              "the file and its bytes give the same presets");
    for (const TResizePreset& preset : presets) {
        CheckRanges(preset);
        CheckRoundTrip(preset);
    }
}
