/*
 * Applies --preset, --rename and --counter-start, in that order, to the rename record and the
 * counter start. This group runs after the profile group, so each option given here changes what a
 * profile set. Because --rename runs after --preset, the pattern changes what the preset set.
 */
#include "UnitCliRenameOptions.h"

#include "rename/UnitRenamePreset.h"

#include <array>

namespace {
// Room above the start for a batch of any size before the counter overflows.

struct TPresetName {
    const char* Name;
    int Preset;
};
// The three accepted --preset words, each mapped to its preset value.
constexpr std::array<TPresetName, 3> PresetNames{{{"original", rpOriginalName},
                                                  {"original-counter", rpOriginalNameCounter},
                                                  {"custom", rpCustom}}};

bool ApplyPreset(const QString& name, TRenameInfo& rename, QString& error) {
    for (const TPresetName& preset : PresetNames) {
        // Matching ignores case, so 'Original-Counter' selects rpOriginalNameCounter, while any
        // other word, such as 'counter', falls through to the usage error.
        if (name.compare(QLatin1String(preset.Name), Qt::CaseInsensitive) == 0) {
            ApplyRenamePreset(rename, preset.Preset);
            return true;
        }
    }
    error = QStringLiteral("--preset is original, original-counter or custom");
    return false;
}
} // namespace

void TCliRenameOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FPreset);
    parser.addOption(FRename);
    parser.addOption(FCounterStart);
}

bool TCliRenameOptions::apply(const QCommandLineParser& parser, TCliRequest& request,
                              QString& error) {
    if (parser.isSet(FPreset) && !ApplyPreset(parser.value(FPreset), request.Rename, error))
        return false;
    if (parser.isSet(FRename))
        SetRenamePattern(request.Rename, parser.value(FRename));
    if (!parser.isSet(FCounterStart))
        return true;
    bool ok = false;
    // toInt clears ok for text that is not a number and for values beyond int. Both cases get the
    // same message as a number outside the range.
    request.CounterStart = parser.value(FCounterStart).toInt(&ok);
    constexpr TRange<int> range = TRenameInfo::CounterStartRange;
    // The bounds in the message come from TRenameInfo::CounterStartRange, so the text stays in
    // step with the check.
    if (!ok || !range.Contains(request.CounterStart)) {
        error = QStringLiteral("--counter-start wants a number from %1 to %2")
                    .arg(range.Min)
                    .arg(range.Max);
        return false;
    }
    return true;
}
