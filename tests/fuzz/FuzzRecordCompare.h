#pragma once

#include "core/ResizeInfo.h"
#include "core/WatermarkInfo.h"
#include "settings/Config.h"
#include "settings/ProfileData.h"
#include "settings/ProgramInfo.h"

#include <QStringList>

// The fields in which two records differ, by name; empty when they are the same. Used to
// check that a record written and read back is the record that was written.

// wrapModeOnly: only the placement fields of each watermark's own wrap mode (the template file
// keeps no others) and no per-image fields.
QStringList WatermarkDifferences(const TWatermarkInfo& a, const TWatermarkInfo& b,
                                 bool wrapModeOnly);
QStringList ResizeDifferences(const TResizeInfo& a, const TResizeInfo& b);
// Everything but the name, which a profile takes from its file.
QStringList ProfileDifferences(const TProfile& a, const TProfile& b);
QStringList ProgramInfoDifferences(const TProgramInfo& a, const TProgramInfo& b);
QStringList ConfigDifferences(const TConfig& a, const TConfig& b);
