/*
 * Carries out the picture steps of the conversion pipeline on the vips image held in a
 * TImageContext, and the finishing work each output format needs. Each step reads the job's
 * optional records and changes the picture or the context's fields. BorderStep sets the
 * blank-margin fractions, RotateStep turns them with the picture, and WatermarkStep hands them to
 * the watermark layers, so these three keep their order. ApplyFormatOptions visits the job's
 * format record with TFormatStep. That step flattens alpha, reduces colours to a palette or clears
 * metadata blocks as each format's options say.
 */
#include "engine/PipelineSteps.h"

#include "engine/Correction.h"
#include "geometry/BlankScale.h"
#include "geometry/BorderManager.h"
#include "geometry/ImageOps.h"
#include "geometry/ResizeManager.h"
#include "imageio/Palette.h"
#include "imageio/VipsQImage.h"
#include "watermark/OutputWatermark.h"

#include <cmath>
#include <stdexcept>
#include <variant>

namespace {
// New area of a turn or of the animation frame.
constexpr TColor WorkingBackground = clWhite;

QSize PictureSize(const TImageContext& image) {
    return {image.Image.width(), image.Image.height()};
}

// The size stored in the source file, turned upright; the resize rules apply to it.
QSize StoredSize(const TImageContext& image) {
    // The resize rules work on the source's stored size, not on the current picture, which the
    // loader may have decoded reduced or earlier steps may have grown.
    return {image.Info.OriginalWidth, image.Info.OriginalHeight};
}

// Colour depth codes of the option records.
enum TDepthCode { cdFirst = 0, cdSecond = 1, cdThird = 2, cdFourth = 3 };

// Alpha merged onto the working image's white background.
void Flatten(TImageContext& image) {
    if (!image.Image.has_alpha())
        return;
    // One 255 per colour band: grey with alpha (two bands) gets one value, RGBA gets three.
    const std::vector<double> white(image.Image.bands() - 1, 255.0);
    image.Image = image.Image.flatten(vips::VImage::option()->set("background", white));
}

void DropAlpha(TImageContext& image) {
    if (image.Image.has_alpha())
        image.Image =
            image.Image.extract_band(0, vips::VImage::option()->set("n", image.Image.bands() - 1));
}

void ToColour(TImageContext& image) {
    // Only grey pictures (one or two bands) are converted; three or more bands are left as they
    // are.
    if (image.Image.bands() < 3)
        image.Image = image.Image.colourspace(VIPS_INTERPRETATION_sRGB);
}

void ToPalette(TImageContext& image, int colors, bool keepAlpha = false) {
    // The picture becomes palette indexes; the colours and the transparent index are kept in the
    // context beside it.
    TPaletteImage reduced = ReduceToPalette(image.Image, colors, keepAlpha);
    image.Image = reduced.Indexes;
    image.Palette = std::move(reduced.Colors);
    image.TransparentIndex = reduced.Transparent;
}

// 24 bits, then 256, 16 and 2 colours (BMP and TIFF).
void ApplyPaletteDepth(TImageContext& image, int code) {
    switch (code) {
    case cdFirst:
        DropAlpha(image);
        ToColour(image);
        break;
    case cdSecond:
        ToPalette(image, 256);
        break;
    case cdThird:
        ToPalette(image, 16);
        break;
    case cdFourth:
        ToPalette(image, 2);
        break;
    default:
        break;
    }
}

// 32 bits with alpha, 24 bits, 256 colours (PNG and TGA). Transparency is kept where the
// palette can hold it (PNG), else merged onto white: the colours under a transparent pixel
// were never meant to be seen.
void ApplyAlphaDepth(TImageContext& image, int code, bool paletteAlpha) {
    switch (code) {
    case cdFirst:
        ToColour(image);
        // 32 bits: a picture without alpha gets a fully opaque alpha band.
        if (!image.Image.has_alpha())
            image.Image = image.Image.bandjoin_const({255.0});
        break;
    case cdSecond:
        Flatten(image);
        ToColour(image);
        break;
    case cdThird:
        // TGA has no palette transparency, so its alpha is merged onto white first; PNG asks the
        // reduction to keep alpha in the palette.
        if (!paletteAlpha)
            Flatten(image);
        ToPalette(image, 256, paletteAlpha);
        break;
    default:
        break;
    }
}

void KeepMetadata(TImageContext& image, bool keepExif, bool keepIptc) {
    if (!keepExif)
        image.Exif.clear();
    if (!keepIptc)
        image.Iptc.clear();
}

// Visitor over the job's format record; the empty record and PSD leave the picture as it is, and
// only PNG and TGA may keep an alpha band.
struct TFormatStep {
    TImageContext& Image;

    void operator()(std::monostate) const {}
    void operator()(const TJpgFormatInfo& info) const {
        Flatten(Image);
        KeepMetadata(Image, info.KeepExif, info.KeepIptc);
    }
    void operator()(const TBmpFormatInfo& info) const {
        Flatten(Image);
        ApplyPaletteDepth(Image, info.ColorDepth);
    }
    void operator()(const TPngFormatInfo& info) const {
        ApplyAlphaDepth(Image, info.ColorDepth, true);
    }
    void operator()(const TPdfFormatInfo&) const { Flatten(Image); }
    void operator()(const TTgaFormatInfo& info) const {
        ApplyAlphaDepth(Image, info.ColorDepth, false);
    }
    void operator()(const TTiffFormatInfo& info) const {
        Flatten(Image);
        KeepMetadata(Image, info.KeepExif, info.KeepIptc);
        ApplyPaletteDepth(Image, info.ColorDepth);
    }
    void operator()(const TGifFormatInfo&) const {
        Flatten(Image);
        ToPalette(Image, 256);
    }
    void operator()(const TPsdFormatInfo&) const {}
};
} // namespace

void ResampleStep(TImageContext& image, const TConvertInfo& job) {
    // Resampled against the stored size, as the loader may already have decoded at the reduced
    // size that NeededDecodeSize asked for.
    if (job.PSizeInfo)
        TKoResizeManager::ResampleImage(&*job.PSizeInfo, StoredSize(image), image.Image);
}

void CorrectionStep(TImageContext& image, const TConvertInfo& job) {
    if (!job.PCorrect)
        return;
    TCorrectionInfo info = *job.PCorrect;
    // A copy is corrected, so the job's own record is unchanged for the next picture.
    info.IsPre = false;
    ProcCorrection(&info, &image.Image);
}

void BorderStep(TImageContext& image, const TConvertInfo& job) {
    // The size before the border; the fractions compare it with the size after the border and with
    // the canvas of the resize rule.
    const QSize picture = PictureSize(image);
    TKoBorderManager::ApplyBorder(image.Image, job.PBorder ? &*job.PBorder : nullptr);
    const QSize stored = StoredSize(image);
    // The resampled picture is never below one pixel a side, nor is its canvas.
    const QSize resize = TKoResizeManager::GetResizeSize(stored.width(), stored.height(),
                                                         job.PSizeInfo ? &*job.PSizeInfo : nullptr)
                             .expandedTo(QSize(1, 1));
    image.FBlankScale = BorderBlankScale(picture, PictureSize(image), resize);
}

void ResizeStep(TImageContext& image, const TConvertInfo& job) {
    if (job.PSizeInfo)
        TKoResizeManager::ResizeImage(&*job.PSizeInfo, job.PBorder ? &*job.PBorder : nullptr,
                                      StoredSize(image), image.Image);
}

void RotateStep(TImageContext& image, const TConvertInfo& job) {
    // Without a rotation record the angle is 0. RotateBlankScale runs for every angle, while
    // multiples of 360, negative ones included, leave the pixels untouched.
    const float angle = job.PRotate ? GetRotation(*job.PRotate, image.SourcePath) : 0.0f;
    image.FBlankScale = RotateBlankScale(image.FBlankScale, angle);
    if (std::fmod(angle, 360.0f) == 0.0f)
        return;
    // A turn reads the picture out of order, which a streamed decoder cannot serve.
    image.Image = RotateImage(image.Image.copy_memory(), angle, WorkingBackground);
}

void SetWatermarkCounter(TImageContext& image, const TConvertInfo& job) {
    // Only for a text watermark record: the counter is the source index, so every frame of one
    // source gets the same text.
    if (job.PWMInfo && job.PWMInfo->TwmInfo)
        image.WatermarkCount = image.SourceIndex;
}

void WatermarkStep(TImageContext& image, const TConvertInfo&) {
    if (!image.Watermarks || !image.Watermarks->HasLayers())
        return;
    // The error is captured by reference, so what the drawing reported is seen after PaintOnImage
    // returns.
    const QPointF blankScale(image.FBlankScale.x, image.FBlankScale.y);
    QString error;
    PaintOnImage(
        image.Image,
        [&image, blankScale, &error](QImage& picture) {
            error =
                image.Watermarks->ApplyWatermark(picture, blankScale, image.WatermarkCount).error();
        },
        image.Cancelled);
    // A picture without its watermark is no conversion: the picture fails with the reason.
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
}

void CanvasStep(TImageContext& image, const TConvertInfo& job) {
    // A frame size with a zero side means no common frame; the picture keeps its own size.
    if (!job.PSizeInfo || job.PSizeInfo->Width == 0 || job.PSizeInfo->Height == 0)
        return;
    const QSize frame(job.PSizeInfo->Width, job.PSizeInfo->Height);
    // The picture is centred on a white canvas of the frame size, so every animation frame ends up
    // the same size.
    image.Image = ChangeCanvas(image.Image, frame, CentredOffset(PictureSize(image), frame),
                               WorkingBackground);
}

void ApplyFormatOptions(TImageContext& image, const TConvertInfo& job) {
    if (std::holds_alternative<std::monostate>(job.PFormatInfo))
        return;
    // The output resolution is set only by a by-size rule with a positive resolution; otherwise
    // image.Dpi keeps the value it already had.
    if (job.PSizeInfo && job.PSizeInfo->ResizeType == rtBySize) {
        const TBySizeInfo* bySize = job.PSizeInfo->BySize();
        if (bySize && bySize->Resolution > 0)
            image.Dpi = bySize->Resolution;
    }
    std::visit(TFormatStep{image}, job.PFormatInfo);
}
