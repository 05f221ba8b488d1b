#pragma once

#include "core/Cancel.h"
#include "core/Result.h"
#include "imageio/DecodeLimits.h"
#include "imageio/DecodeShrink.h"
#include "imageio/ImageContext.h"

#include <QString>

#include <memory>

class TPageReader;

// How a source is read, found from its content before any pixel is decoded.
enum class TSourceKind {
    Picture,    // one picture, whatever its format
    MultiFrame, // TIFF or GIF: every page or frame is its own picture
    CameraRaw,
};

struct TSourceProbe {
    TSourceKind Kind = TSourceKind::Picture;
    int Frames = 1;
    QString Error; // the source cannot be converted when not empty
    // Opens the pages of a source of more than one, each without reading those before it.
    std::shared_ptr<TPageReader> Pages;
};

// Reads the header of a source and refuses what cannot or must not be decoded.
TSourceProbe ProbeSource(const QString& path, const TDecodeLimits& limits);

// Loads page or frame `frame` of a probed source into ctx.Image, turned upright, with its
// metadata; fills the size and resolution facts of ctx.Info. The pixels are decoded lazily,
// when the picture is written. The frames of a source are loaded in order, each once its
// predecessor has been written.
// With `needed`, a JPEG or WebP picture may come decoded smaller (DecodeShrink); ctx.Info
// still holds the size of the whole picture.
TResult<> LoadFrame(const QString& path, const TSourceProbe& probe, int frame,
                    const TDecodeLimits& limits, const TCancelCheck& cancelled, TImageContext& ctx,
                    const TNeededSize& needed = {});
