#include "UnitCliRenameOptions.h"

#include "rename/UnitRenamePreset.h"

#include <array>

namespace {
// Room above the start for a batch of any size before the counter overflows.
constexpr int MaxCounterStart = 999999999;

struct TPresetName {
    const char* Name;
    int Preset;
};
constexpr std::array<TPresetName, 3> PresetNames{{{"original", rpOriginalName},
                                                  {"original-counter", rpOriginalNameCounter},
                                                  {"custom", rpCustom}}};

bool ApplyPreset(const QString& name, TRenameInfo& rename, QString& error) {
    for (const TPresetName& preset : PresetNames) {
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
    request.CounterStart = parser.value(FCounterStart).toInt(&ok);
    if (!ok || request.CounterStart < 0 || request.CounterStart > MaxCounterStart) {
        error = QStringLiteral("--counter-start wants a number from 0 to %1").arg(MaxCounterStart);
        return false;
    }
    return true;
}
