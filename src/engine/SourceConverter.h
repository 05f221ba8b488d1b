#pragma once

#include "core/Cancel.h"
#include "core/DataRecord.h"
#include "imageio/AtomicFile.h"
#include "imageio/DecodeLimits.h"

#include <QString>

#include <atomic>
#include <memory>
#include <vector>

class TKoOutputWatermark;

// One source converted to separate files, its frames written but not yet put in place.
struct TSourceFiles {
    bool Abandoned = false; // cancelled while in progress
    QString Error;          // the source could not be converted when not empty
    // The file whose write failed, kept until the run has looked at it: its temporary file
    // still holds the space it took, so a destination that filled up still reads as full.
    std::unique_ptr<TAtomicFile> FailedWrite;
    bool MultiFrame = false;
    std::vector<std::unique_ptr<TAtomicFile>> Frames;
};

// Loads every frame of source `index`, runs the pipeline and encodes each frame into a
// temporary file beside DesFiles[index]. `writes` counts the encodes in progress; the
// watermark layers are those of the run.
TSourceFiles ConvertSourceToFiles(const TConvertInfo& job, int index, const TDecodeLimits& limits,
                                  const TCancelCheck& cancelled, std::atomic<int>& writes,
                                  const TKoOutputWatermark& watermarks);

// The target of frame `frame` of a TIFF or GIF source: the planned name, or, once a file of
// that name exists, the name numbered "(frame)".
QString FrameTarget(const QString& planned, int frame);
