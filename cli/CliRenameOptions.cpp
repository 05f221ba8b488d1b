/*
 * Applies --preset, then --rename, then --counter-start to the request's rename record and
 * counter. The preset is looked up by case-insensitive name in a fixed table and applied first, so
 * a --rename pattern given with it is set on top of that preset.
 */
#include "CliRenameOptions.h"

#include "rename/RenamePreset.h"

#include <array>

namespace {
// Room above the start for a batch of any size before the counter overflows.

struct TPresetName {
    const char* Name;
    int Preset;
};
// A new preset word needs an entry here and the same word in the failure text below.
constexpr std::array<TPresetName, 3> PresetNames{{{"original", rpOriginalName},
                                                  {"original-counter", rpOriginalNameCounter},
                                                  {"custom", rpCustom}}};

TResult<> ApplyPreset(const QString& name, TRenameInfo& rename) {
    for (const TPresetName& preset : PresetNames) {
        if (name.compare(QLatin1String(preset.Name), Qt::CaseInsensitive) == 0) {
            ApplyRenamePreset(rename, preset.Preset);
            return {};
        }
    }
    return TFailure{QStringLiteral("--preset is original, original-counter or custom")};
}
} // namespace

void TCliRenameOptions::addOptions(QCommandLineParser& parser) {
    parser.addOption(FPreset);
    parser.addOption(FRename);
    parser.addOption(FCounterStart);
}

TResult<> TCliRenameOptions::apply(const QCommandLineParser& parser, TCliRequest& request) {
    if (parser.isSet(FPreset)) {
        TResult<> preset = ApplyPreset(parser.value(FPreset), request.Rename);
        if (!preset.ok())
            return preset;
    }
    if (parser.isSet(FRename))
        SetRenamePattern(request.Rename, parser.value(FRename));
    if (!parser.isSet(FCounterStart))
        return {};
    bool ok = false;
    // toInt leaves ok false for text such as "abc" or a number beyond int. The value is stored
    // before the range check, but a failure ends the run as a usage error.
    request.CounterStart = parser.value(FCounterStart).toInt(&ok);
    constexpr TRange<int> range = TRenameInfo::CounterStartRange;
    if (!ok || !range.Contains(request.CounterStart))
        return TFailure{QStringLiteral("--counter-start wants a number from %1 to %2")
                            .arg(range.Min)
                            .arg(range.Max)};
    return {};
}
