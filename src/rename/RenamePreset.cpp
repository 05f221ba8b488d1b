/*
 * Maps rename presets to their patterns and keeps a TRenameInfo's Index and Wild consistent when
 * either one is changed.
 */
#include "rename/RenamePreset.h"

QString RenamePresetPattern(int preset) {
    switch (preset) {
    case rpOriginalName:
        return QStringLiteral("{Original_Name}");
    case rpOriginalNameCounter:
        return QStringLiteral("{Original_Name}_{Counter}");
    default:
        return QString();
    }
}

void ApplyRenamePreset(TRenameInfo& rename, int preset) {
    rename.Index = preset;
    const QString pattern = RenamePresetPattern(preset);
    // Custom, or any preset without a pattern, keeps the current Wild.
    if (!pattern.isEmpty())
        rename.Wild = pattern;
}

void SetRenamePattern(TRenameInfo& rename, const QString& pattern) {
    rename.Wild = pattern;
    const QString presetPattern = RenamePresetPattern(rename.Index);
    // Typing the preset's own pattern keeps the preset.
    if (!presetPattern.isEmpty() && pattern != presetPattern)
        rename.Index = rpCustom;
}
