#pragma once

#include "core/UnitBorderInfo.h"
#include "core/UnitDataRecord.h"

#include <QString>

// The settings summary's texts of the groups whose pages do not word them themselves.

// "Image", "Text", "Image, Text" or "None".
QString WatermarkSummary(bool image, bool text);
// The pattern the preset stands for, or the pattern as typed, with the extension.
QString RenameSummary(const TRenameInfo& rename, const QString& extension);
// Caption and hint of the border: "None" without one.
QString BorderSummaryCaption(const TBorderInfo& border);
QString BorderSummaryHint(const TBorderInfo& border);
