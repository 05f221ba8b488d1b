#pragma once

#include "core/UnitCancel.h"
#include "core/UnitDataRecord.h"
#include "imageio/UnitImageContext.h"

#include <QString>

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

    bool open(TAtomicFile& file, bool animated, QString& error);
    // Appends a palette picture (see ApplyFormatOptions); returns an empty text on success.
    QString addFrame(const TImageContext& image, const TGifFormatInfo& info,
                     const TCancelCheck& cancelled);
    int frameCount() const { return FFrames; }
    bool close(QString& error);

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
