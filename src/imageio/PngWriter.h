#pragma once

#include "core/Cancel.h"
#include "core/DataRecord.h"
#include "imageio/ImageContext.h"

// Writes the picture as a PNG into the open file descriptor. Throws vips::VError.
void WritePng(const TImageContext& image, const TPngFormatInfo& info, int descriptor);
