#pragma once

#include "core/Cancel.h"
#include "core/DataRecord.h"
#include "core/Result.h"
#include "imageio/ImageContext.h"

#include <vector>

class TAtomicFile;
struct GifFileType;

// GIF files and animated GIFs through giflib, frame by frame. The animation takes the size
// of its first frame; a larger later frame is cut to it. Every frame is disposed of by
// restoring the previous picture; the background is white.
class TGifWriter {
public:
    TGifWriter() = default;
    ~TGifWriter();
    TGifWriter(const TGifWriter&) = delete;
    TGifWriter& operator=(const TGifWriter&) = delete;

    // Nothing is written before the first frame, so starting cannot fail.
    void open(TAtomicFile& file, bool animated);
    // Appends a palette picture (see ApplyFormatOptions).
    TResult<> addFrame(const TImageContext& image, const TGifFormatInfo& info,
                       const TCancelCheck& cancelled);
    int frameCount() const { return FFrames; }
    TResult<> close();

private:
    static int Output(GifFileType* gif, const unsigned char* data, int size);
    bool writeScreen(const TImageContext& image);

    TAtomicFile* FFile = nullptr;
    GifFileType* FGif = nullptr;
    bool FAnimated = false;
    bool FFailed = false;
    int FFrames = 0;
    int FWidth = 0;
    int FHeight = 0;
    std::vector<TPaletteColor> FGlobal;
};
