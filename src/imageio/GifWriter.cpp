/*
 * Writes GIF files through giflib, whose output callback sends every byte into a TAtomicFile. open
 * only records the file and mode. The first addFrame starts the stream and writes the screen with
 * the first frame's size and palette as the global colour map, plus the loop extension when
 * animated. Each frame copies its index pixels out of libvips, then writes a control block, an
 * image descriptor and its rows. Write failures seen by the callback are kept in FFailed and
 * checked after each frame and in close.
 */
#include "imageio/GifWriter.h"

#include "imageio/AtomicFile.h"
#include "imageio/VipsCancel.h"

#include <gif_lib.h>

#include <algorithm>
#include <cstring>

namespace {
// GIF stores sizes in 16 bits, so larger sides are cut to this.
constexpr int GifMaxSide = 65535;
constexpr int ColourResolution = 8;
constexpr int PaletteEntries = 256;

// Owns a 256-entry giflib map. Colours past the 256th are ignored.
struct TColourMap {
    ColorMapObject* Map;
    explicit TColourMap(const std::vector<TPaletteColor>& colours)
        : Map(GifMakeMapObject(PaletteEntries, nullptr)) {
        for (size_t i = 0; i < colours.size() && i < PaletteEntries; ++i) {
            Map->Colors[i].Red = colours[i][0];
            Map->Colors[i].Green = colours[i][1];
            Map->Colors[i].Blue = colours[i][2];
        }
    }
    ~TColourMap() { GifFreeMapObject(Map); }
    TColourMap(const TColourMap&) = delete;
    TColourMap& operator=(const TColourMap&) = delete;
};

// Background index: the first pure white entry, or 0 when the palette has none.
int WhiteIndex(const std::vector<TPaletteColor>& colours) {
    const auto white = std::find(colours.begin(), colours.end(), TPaletteColor{255, 255, 255});
    return white == colours.end() ? 0 : static_cast<int>(white - colours.begin());
}

// Rows in the order of the four interlace passes, or top to bottom.
std::vector<int> RowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    if (!interlaced) {
        for (int y = 0; y < height; ++y)
            rows.push_back(y);
        return rows;
    }
    for (const auto& [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
        for (int y = start; y < height; y += step)
            rows.push_back(y);
    return rows;
}

bool PutLoop(GifFileType* gif) {
    static const GifByteType application[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                              'P', 'E', '2', '.', '0'};
    static const GifByteType forever[] = {1, 0, 0};
    return EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof(application), application) == GIF_OK &&
           EGifPutExtensionBlock(gif, sizeof(forever), forever) == GIF_OK &&
           EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool PutControl(GifFileType* gif, int delay) {
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_PREVIOUS;
    // The delay is clamped into the range that TGifFormatInfo allows.
    control.DelayTime = TGifFormatInfo::DelayTimeRange.Clamp(delay);
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    const size_t size = EGifGCBToExtension(&control, extension);
    return EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(size), extension) ==
           GIF_OK;
}
} // namespace

// A writer ended without close() leaves its file unfinished, and the file may be gone by
// now: the library's closing bytes go nowhere.
TGifWriter::~TGifWriter() {
    if (FGif) {
        // Clearing FFile makes Output refuse every byte, so giflib's closing writes go nowhere.
        FFile = nullptr;
        int error = 0;
        EGifCloseFile(FGif, &error);
    }
}

void TGifWriter::open(TAtomicFile& file, bool animated) {
    FFile = &file;
    FAnimated = animated;
}

// Returning 0 instead of size tells giflib the write fell short, and FFailed keeps that for
// addFrame and close.
int TGifWriter::Output(GifFileType* gif, const unsigned char* data, int size) {
    auto* writer = static_cast<TGifWriter*>(gif->UserData);
    if (!writer->FFile || !writer->FFile->write(reinterpret_cast<const char*>(data), size).ok()) {
        writer->FFailed = true;
        return 0;
    }
    return size;
}

bool TGifWriter::writeScreen(const TImageContext& image) {
    int error = 0;
    // this travels as giflib's user data, which Output reads back.
    FGif = EGifOpen(this, Output, &error);
    if (!FGif)
        return false;
    FWidth = std::min(image.Image.width(), GifMaxSide);
    FHeight = std::min(image.Image.height(), GifMaxSide);
    FGlobal = image.Palette;
    EGifSetGifVersion(FGif, true);
    const TColourMap global(FGlobal);
    if (EGifPutScreenDesc(FGif, FWidth, FHeight, ColourResolution, WhiteIndex(FGlobal),
                          global.Map) != GIF_OK)
        return false;
    // The loop extension goes directly after the screen descriptor, and only for animations.
    return !FAnimated || PutLoop(FGif);
}

TResult<> TGifWriter::addFrame(const TImageContext& image, const TGifFormatInfo& info,
                               const TCancelCheck& cancelled) {
    if (!FGif && !writeScreen(image))
        return TFailure{QStringLiteral("The GIF file could not be started")};
    // A later frame larger than the screen is cut; a smaller one sits at the top-left corner.
    const int width = std::min(image.Image.width(), FWidth);
    const int height = std::min(image.Image.height(), FHeight);
    size_t size = 0;
    void* data = nullptr;
    {
        // Cancellation is watched only while libvips computes the cropped pixels.
        TVipsCancel guard(image.Image, cancelled);
        data = image.Image.crop(0, 0, width, height).write_to_memory(&size);
    }
    // Expects one band of 8-bit indexes, so row y starts at y times width.
    std::vector<GifByteType> indexes(static_cast<GifByteType*>(data),
                                     static_cast<GifByteType*>(data) + size);
    g_free(data);
    // A frame whose palette equals the global one gets no local map.
    const bool local = image.Palette != FGlobal;
    const TColourMap colours(image.Palette);
    bool ok = PutControl(FGif, info.DelayTime) &&
              EGifPutImageDesc(FGif, 0, 0, width, height, info.Interlaced,
                               local ? colours.Map : nullptr) == GIF_OK;
    for (const int y : RowOrder(height, info.Interlaced))
        ok = ok &&
             EGifPutLine(FGif, indexes.data() + static_cast<size_t>(y) * width, width) == GIF_OK;
    // A frame counts only if both giflib's results and FFailed show no failure.
    if (!ok || FFailed)
        return TFailure{QStringLiteral("The GIF frame could not be written")};
    ++FFrames;
    return {};
}

TResult<> TGifWriter::close() {
    // With no frame, no stream was ever started, so there is nothing to close.
    if (!FGif)
        return TFailure{QStringLiteral("The GIF file has no frame")};
    int code = 0;
    const bool closed = EGifCloseFile(FGif, &code) == GIF_OK;
    // Cleared whether or not closing succeeded, so the destructor never closes the handle a second
    // time.
    FGif = nullptr;
    if (!closed || FFailed)
        return TFailure{QStringLiteral("The GIF file could not be written")};
    return {};
}
