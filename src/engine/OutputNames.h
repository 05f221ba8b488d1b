#pragma once

#include "core/DataRecord.h"
#include "core/Host.h"
#include "core/ImageInfo.h"

#include <QString>
#include <QStringList>

#include <vector>

class TKoPictureInfoManager;

// Output names are cut so that folder and name stay within this many characters, as far as
// the folder leaves any room.
inline constexpr int MaxOutputPathLength = 240;

// The full output path of every source of a separate-files job, or "skip" for a source that
// is not to be converted. Clashes with files on disk and with paths planned earlier in the run
// are settled by asking the host; one "Apply to all" answers every later clash of both kinds.
// Cancel gives an empty list; an empty name stops with the paths computed so far.
// images[i] is the information of sources[i]. The counter starts after counterStart.
QStringList BuildOutputNames(const QStringList& sources, const TConvertInfo& job,
                             const std::vector<TImageInfo>& images,
                             TKoPictureInfoManager& wildcards, IKoHost& host, int counterStart = 0);

// The output file name, without folder, that a run gives the image at index in the list (whose
// counter reads index + 1) before clashes are settled.
QString GetOutputFileName(const TConvertInfo& job, const QString& path, int index,
                          const TImageInfo* image, TKoPictureInfoManager& wildcards);

// The name cut to the room that a folder of folderLength characters leaves; a folder that
// leaves none does not cut the name away.
QString CapNameLength(const QString& name, qsizetype folderLength);
