#pragma once

#include "core/DataRecord.h"

#include <QString>

// The pattern that a rename preset stands for: "{Original_Name}" for "Original Name",
// "{Original_Name}_{Counter}" for "Original Name + Counter"; empty for "Custom", which keeps
// the pattern as typed.
QString RenamePresetPattern(int preset);

// Chooses a preset as the rename page does: a named preset writes its pattern.
void ApplyRenamePreset(TRenameInfo& rename, int preset);

// Edits the pattern as the rename page does: a named preset whose pattern it no longer is
// turns to "Custom".
void SetRenamePattern(TRenameInfo& rename, const QString& pattern);
