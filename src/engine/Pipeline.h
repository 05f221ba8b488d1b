#pragma once

#include "core/DataRecord.h"
#include "imageio/DecodeShrink.h"
#include "imageio/ImageContext.h"

// Where the pictures of a conversion go; each mode runs its own selection of the steps.
enum class TWriteMode { SeparateFiles, AnimatedGif, TiffDocument, PdfDocument };

// Runs the steps between loading and writing on one loaded picture.
void RunPipeline(TImageContext& image, const TConvertInfo& job, TWriteMode mode);

// The size the resample step scales a picture down to, for the loader; none when the mode
// does not resample, the job keeps the size, or the filter must see every source pixel.
TNeededSize NeededDecodeSize(const TConvertInfo& job, TWriteMode mode);
