#pragma once

#include "core/UnitDataRecord.h"
#include "engine/UnitCancel.h"
#include "engine/UnitImageContext.h"

// Writes the picture as a PNG into the open file descriptor. Throws vips::VError.
void WritePng(const TImageContext& image, const TPngFormatInfo& info, int descriptor);

// The palette picture's indexes turned back into the colours of its palette.
vips::VImage PaletteColours(const TImageContext& image);
