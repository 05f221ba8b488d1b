#include "engine/Pipeline.h"

#include "engine/PipelineSteps.h"
#include "geometry/ResizeManager.h"

namespace {
// PDF pages keep the source's pixel size: no resampling and no resize canvas.
bool Resizes(TWriteMode mode) {
    return mode != TWriteMode::PdfDocument;
}
} // namespace

void RunPipeline(TImageContext& image, const TConvertInfo& job, TWriteMode mode) {
    const bool resizes = Resizes(mode);
    if (resizes)
        ResampleStep(image, job);
    CorrectionStep(image, job);
    BorderStep(image, job);
    if (resizes)
        ResizeStep(image, job);
    else
        image.FBlankScale = {}; // without the resize canvas nothing of the page is blank
    RotateStep(image, job);
    SetWatermarkCounter(image, job);
    WatermarkStep(image, job);
    if (mode == TWriteMode::AnimatedGif)
        CanvasStep(image, job);
    ApplyFormatOptions(image, job);
}

TNeededSize NeededDecodeSize(const TConvertInfo& job, TWriteMode mode) {
    if (!Resizes(mode) || !job.PSizeInfo || !job.PSizeInfo->HasPInfo())
        return {};
    // Nearest keeps hard edges by picking source pixels; a reduced decode has averaged them.
    if (job.PSizeInfo->Filter() == rfNearest)
        return {};
    return [info = *job.PSizeInfo](QSize full) {
        return TKoResizeManager::GetResampleSize(full.width(), full.height(), &info);
    };
}
