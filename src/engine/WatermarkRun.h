#pragma once

#include "core/Cancel.h"
#include "core/DataRecord.h"
#include "core/Host.h"
#include "core/Result.h"
#include "imageio/DecodeLimits.h"

#include <QImage>
#include <QString>
#include <QStringList>

class TKoOutputWatermark;

// The output watermark layers of one conversion: built from the job when the run starts,
// removed when it ends, however it ends (done, cancelled, failed). An image watermark whose
// picture cannot be read is left out, and the host is told once, naming the file.
class TWatermarkRun {
public:
    TWatermarkRun(TKoOutputWatermark& layers, const TConvertInfo& job, const TDecodeLimits& limits,
                  const TCancelCheck& cancelled, IKoHost& host);
    ~TWatermarkRun();
    TWatermarkRun(const TWatermarkRun&) = delete;
    TWatermarkRun& operator=(const TWatermarkRun&) = delete;

private:
    TKoOutputWatermark& FLayers;
};

// The picture of an image watermark, read once per conversion by the engine's own loader
// (any picture a conversion reads, within the same limits) and reduced to the size bound of
// output layers; the reason, in the user's words, when it cannot be read.
TResult<QImage> LoadWatermarkPicture(const QString& path, const TDecodeLimits& limits,
                                     const TCancelCheck& cancelled);
// The warning for an image watermark at path left out of a run for reason.
QString UnreadableWatermarkText(const QString& path, const QString& reason);

// The per-image watermark texts of the sources a run kept, in step with job.SrcFiles, which
// holds `sources` minus the dropped ones in their order.
void KeepWatermarkTexts(TConvertInfo& job, const QStringList& sources);
