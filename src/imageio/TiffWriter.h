#pragma once

#include "core/Cancel.h"
#include "core/DataRecord.h"
#include "core/Result.h"
#include "imageio/ImageContext.h"

using TIFF = struct tiff;

// TIFF files and multi-page TIFF documents through libtiff: every page with its own size,
// depth, compression and metadata, written as it comes.
class TTiffWriter {
public:
    TTiffWriter() = default;
    ~TTiffWriter();
    TTiffWriter(const TTiffWriter&) = delete;
    TTiffWriter& operator=(const TTiffWriter&) = delete;

    // Starts the file on an open descriptor (which stays the caller's).
    TResult<> open(int descriptor);
    // Appends the picture as the next page.
    TResult<> addPage(const TImageContext& image, const TTiffFormatInfo& info,
                      const TCancelCheck& cancelled);
    int pageCount() const { return FPages; }
    TResult<> close();

private:
    TIFF* FTiff = nullptr;
    int FPages = 0;
};
