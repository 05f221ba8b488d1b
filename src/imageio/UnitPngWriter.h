#pragma once

#include "core/UnitCancel.h"
#include "core/UnitDataRecord.h"
#include "imageio/UnitImageContext.h"

// Writes the picture as a PNG into the open file descriptor. Throws vips::VError.
void WritePng(const TImageContext& image, const TPngFormatInfo& info, int descriptor);
