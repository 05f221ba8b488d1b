#include "engine/UnitPipeline.h"

#include "engine/UnitPipelineSteps.h"

void RunPipeline(TImageContext& image, const TConvertInfo& job, TWriteMode mode) {
    // PDF pages keep the source's pixel size: no resampling and no resize canvas.
    const bool resizes = mode != TWriteMode::PdfDocument;
    if (resizes)
        ResampleStep(image, job);
    CorrectionStep(image, job);
    BorderStep(image, job);
    if (resizes)
        ResizeStep(image, job);
    RotateStep(image, job);
    SetWatermarkCounter(image, job);
    WatermarkStep(image, job);
    if (mode == TWriteMode::AnimatedGif)
        CanvasStep(image, job);
    ApplyFormatOptions(image, job);
}
