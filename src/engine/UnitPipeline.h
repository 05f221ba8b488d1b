#pragma once

#include "core/UnitDataRecord.h"
#include "engine/UnitImageContext.h"

// Where the pictures of a conversion go; each mode runs its own selection of the steps.
enum class TWriteMode { SeparateFiles, AnimatedGif, TiffDocument, PdfDocument };

// Runs the steps between loading and writing on one loaded picture.
void RunPipeline(TImageContext& image, const TConvertInfo& job, TWriteMode mode);
