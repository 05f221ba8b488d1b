/*
 * Moves format-page options between the panel values and a profile's format record, copying only
 * the fields of the given format. The profile side keeps its defaults for other formats, and the
 * panel side leaves them untouched. Formats outside the listed cases copy nothing. In both
 * directions the GIF frame delay is read or written only when the GIF is animated.
 */
#include "settings/ProfileFormat.h"

#include "core/NumberText.h"

TProfileFormatInfo GatherProfileFormat(TImageFormat format, const TFormatPanelValues& panel) {
    TProfileFormatInfo info;
    switch (format) {
    case ifJpg:
        info.Quality = panel.JpgQuality;
        break;
    case ifPng:
        info.Interlaced = panel.PngInterlaced;
        break;
    case ifPdf:
        info.PageSizeIndex = panel.PdfPageSizeIndex;
        info.InOneDoc = panel.PdfInOne;
        break;
    case ifTga:
        info.CompressionIndex = panel.TgaCompressionIndex;
        break;
    case ifTiff:
        info.CompressionIndex = panel.TiffCompressionIndex;
        info.InOneDoc = panel.TiffInOne;
        break;
    case ifGif:
        info.Animated = panel.GifAnimated;
        info.Interlaced = panel.GifInterlaced;
        // A GIF that is not animated keeps FrameDelay at 0. An animated one whose frame box holds
        // no integer gets GifNoneFrameDelay.
        if (info.Animated)
            info.FrameDelay =
                ParseInteger(panel.GifFrame).value_or(TFormatPanelValues::GifNoneFrameDelay);
        break;
    default:
        break;
    }
    return info;
}

void ApplyProfileFormat(TImageFormat format, const TProfileFormatInfo& info,
                        TFormatPanelValues& panel) {
    switch (format) {
    case ifJpg:
        panel.JpgQuality = info.Quality;
        break;
    case ifPng:
        panel.PngInterlaced = info.Interlaced;
        break;
    case ifPdf:
        panel.PdfInOne = info.InOneDoc;
        panel.PdfPageSizeIndex = info.PageSizeIndex;
        break;
    case ifTga:
        panel.TgaCompressionIndex = info.CompressionIndex;
        break;
    case ifTiff:
        panel.TiffCompressionIndex = info.CompressionIndex;
        panel.TiffInOne = info.InOneDoc;
        break;
    case ifGif:
        panel.GifInterlaced = info.Interlaced;
        panel.GifAnimated = info.Animated;
        // When the profile's GIF is not animated, the frame box text is left as it stands.
        if (info.Animated)
            panel.GifFrame = QString::number(info.FrameDelay);
        break;
    default:
        break;
    }
}
