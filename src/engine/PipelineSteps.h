#pragma once

#include "core/DataRecord.h"
#include "imageio/ImageContext.h"

// The steps every picture of a conversion goes through, in the order of the pipeline. Each
// works on its own picture and reads the job only; a step whose settings record is absent
// leaves the picture as it is.

// Scales the picture by the resize settings.
void ResampleStep(TImageContext& image, const TConvertInfo& job);
// Brightness, contrast, saturation, blur or sharpen, grey (ProcCorrection).
void CorrectionStep(TImageContext& image, const TConvertInfo& job);
// Draws the border and sets the blank-margin fractions.
void BorderStep(TImageContext& image, const TConvertInfo& job);
// Adds the canvas of the resize rule.
void ResizeStep(TImageContext& image, const TConvertInfo& job);
// Turns the picture by the angle of the rotation list for its source.
void RotateStep(TImageContext& image, const TConvertInfo& job);
// The text watermark of this picture is the one prepared for its source.
void SetWatermarkCounter(TImageContext& image, const TConvertInfo& job);
// Draws the job's watermarks onto the picture; throws, with the reason, when one could not
// be drawn, so that the picture fails rather than passes without it.
void WatermarkStep(TImageContext& image, const TConvertInfo& job);
// Animated GIF only: the common frame size.
void CanvasStep(TImageContext& image, const TConvertInfo& job);
// Output resolution, flattening, colour depth and which metadata blocks go with the picture.
void ApplyFormatOptions(TImageContext& image, const TConvertInfo& job);
