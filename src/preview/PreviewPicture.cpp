/*
 * Reads a source's first page as a small copy for the preview. The source is probed, then frame 0
 * is decoded with the loader told the size that fits the box, so formats that can decode reduced
 * do so. The result is converted to 8-bit sRGB or grey and resampled bicubically to the exact
 * fitted size if the decoder missed it. The pixels are then copied into memory. On any failure
 * only Error is set and OriginalSize stays empty.
 */
#include "preview/PreviewPicture.h"

#include "core/ResizeInfo.h"
#include "geometry/ImageOps.h"
#include "imageio/FailureText.h"
#include "imageio/ImageContext.h"
#include "imageio/ImageLoader.h"

namespace {
// Never enlarges: 300 x 200 in an 800 x 800 box stays 300 x 200, while 1600 x 1200 becomes 800 x
// 600; expandedTo keeps a very thin strip from getting a side of 0.
QSize FitIntoBox(QSize full, QSize box) {
    if (full.width() <= box.width() && full.height() <= box.height())
        return full;
    return full.scaled(box, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// Any decoded picture as the 8-bit sRGB or grey that the preview steps take.
vips::VImage ToEightBit(vips::VImage image) {
    // One or two bands (grey, or grey with alpha) go to B_W; three or more go to sRGB.
    const bool grey = image.bands() <= 2;
    const VipsInterpretation wanted = grey ? VIPS_INTERPRETATION_B_W : VIPS_INTERPRETATION_sRGB;
    if (image.interpretation() != wanted)
        image = image.colourspace(wanted);
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    return image;
}
} // namespace

TPreviewPicture LoadPreviewPicture(const QString& path, QSize box, const TDecodeLimits& limits) {
    TPreviewPicture result;
    const TSourceProbe probe = ProbeSource(path, limits);
    if (!probe.Error.isEmpty()) {
        result.Error = probe.Error;
        return result;
    }
    TImageContext ctx;
    const TResult<> loaded = LoadFrame(path, probe, 0, limits, {}, ctx,
                                       [box](QSize full) { return FitIntoBox(full, box); });
    if (!loaded.ok()) {
        result.Error = loaded.error();
        return result;
    }
    // The size comes from the loader's info for the whole upright source, not from the decoded,
    // possibly reduced, image.
    result.OriginalSize = QSize(ctx.Info.OriginalWidth, ctx.Info.OriginalHeight);
    try {
        vips::VImage picture = ToEightBit(ctx.Image);
        const QSize fitted = FitIntoBox(result.OriginalSize, box);
        // A decoder may reduce only in coarse steps, so the exact fitted size is reached here.
        if (fitted != QSize(picture.width(), picture.height()))
            picture = ResampleTo(picture, fitted, rfBicubic);
        // copy_memory makes libvips compute the pixels now, on the calling thread, rather than
        // when the picture is first used.
        result.Picture = picture.copy_memory();
    } catch (const vips::VError& failure) {
        result.Error = FailureText(failure, QStringLiteral("The picture could not be read"));
        // Cleared so that a picture that failed here reports 0 x 0, like one that could not be
        // probed.
        result.OriginalSize = {};
    }
    return result;
}
