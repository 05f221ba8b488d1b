#pragma once

#include "core/DataRecord.h"
#include "settings/ProfileData.h"

#include <QString>

// The document name a one-document output gets when its switch is ticked.
inline constexpr const char* NewDocumentName = "Untitled";

// Writes a profile into a job and the rename page's record as the window's panels would hand
// them to a conversion after the profile was applied to them: the format and its options, the
// size, watermarks, corrections, rename and border. Without format settings the format stays;
// without a correction or rename record those stay too; without a size, watermark or border
// record the job gets the original size, no watermark and no border.
void ApplyProfileToJob(const TProfile& profile, TConvertInfo& job, TRenameInfo& rename,
                       const QString& programName);
