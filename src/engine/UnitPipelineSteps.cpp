/*
 * The steps RunPipeline calls, in the order it calls them, on a loaded TImageContext. The
 * watermark steps set the counter from the source index and paint the run's layers onto the
 * picture through a QImage view. ApplyFormatOptions then fits the picture to the option record in
 * the job's format variant. It can flatten or drop alpha, convert to colour, reduce to a palette,
 * clear EXIF or IPTC data and take the output DPI from a by-size resize. A palette reduction
 * leaves the indexes as the image and the colours in the context's Palette, which the writers read
 * later.
 */
#include "engine/UnitPipelineSteps.h"

#include "engine/UnitPalette.h"
#include "engine/UnitVipsQImage.h"
#include "watermark/UnitTKoOutputWatermark.h"

#include <variant>

namespace {
// Colour depth codes of the option records.
enum TDepthCode { cdFirst = 0, cdSecond = 1, cdThird = 2, cdFourth = 3 };

// Alpha merged onto the working image's white background.
void Flatten(TImageContext& image) {
    if (!image.Image.has_alpha())
        return;
    // There is one 255 for each band except alpha: RGBA gives {255, 255, 255}, and grey with alpha
    // gives {255}.
    const std::vector<double> white(image.Image.bands() - 1, 255.0);
    image.Image = image.Image.flatten(vips::VImage::option()->set("background", white));
}

void DropAlpha(TImageContext& image) {
    // Alpha is the last band, so keeping the first bands - 1 bands drops only alpha.
    if (image.Image.has_alpha())
        image.Image =
            image.Image.extract_band(0, vips::VImage::option()->set("n", image.Image.bands() - 1));
}

void ToColour(TImageContext& image) {
    // Grey, with or without alpha, has fewer than 3 bands and is converted to sRGB; colour
    // pictures are left as they are.
    if (image.Image.bands() < 3)
        image.Image = image.Image.colourspace(VIPS_INTERPRETATION_sRGB);
}

void ToPalette(TImageContext& image, int colors) {
    // After this, Image holds palette indexes rather than colours, and a non-empty Palette tells
    // the writers to treat it that way.
    TPaletteImage reduced = ReduceToPalette(image.Image, colors);
    image.Image = reduced.Indexes;
    image.Palette = std::move(reduced.Colors);
}

// 24 bits, then 256, 16 and 2 colours (BMP and TIFF).
void ApplyPaletteDepth(TImageContext& image, int code) {
    switch (code) {
    case cdFirst:
        // Alpha is dropped before the colour conversion, so cdFirst ends with colour bands and no
        // alpha; an unknown code leaves the picture untouched.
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

// 32 bits with alpha, 24 bits, 256 colours (PNG and TGA).
void ApplyAlphaDepth(TImageContext& image, int code) {
    switch (code) {
    case cdFirst:
        // Converting first makes a grey picture RGB before an opaque 255 alpha band is added, so a
        // 3-band RGB becomes 4 bands.
        ToColour(image);
        if (!image.Image.has_alpha())
            image.Image = image.Image.bandjoin_const({255.0});
        break;
    case cdSecond:
        DropAlpha(image);
        ToColour(image);
        break;
    case cdThird:
        ToPalette(image, 256);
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

// Visitor with one overload per format record: BMP, TIFF and GIF flatten alpha onto white before
// any palette is built, so alpha never enters the palette; PSD and an empty record leave the
// picture as it is.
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
    void operator()(const TPngFormatInfo& info) const { ApplyAlphaDepth(Image, info.ColorDepth); }
    void operator()(const TPdfFormatInfo&) const { Flatten(Image); }
    void operator()(const TTgaFormatInfo& info) const { ApplyAlphaDepth(Image, info.ColorDepth); }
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

void ResampleStep(TImageContext&, const TConvertInfo&) {}

void CorrectionStep(TImageContext&, const TConvertInfo&) {}

void BorderStep(TImageContext&, const TConvertInfo&) {}

void ResizeStep(TImageContext&, const TConvertInfo&) {}

void RotateStep(TImageContext&, const TConvertInfo&) {}

void SetWatermarkCounter(TImageContext& image, const TConvertInfo& job) {
    // The counter is set only for a text watermark, and then equals the source's index in the job.
    if (job.PWMInfo && job.PWMInfo->TwmInfo)
        image.WatermarkCount = image.SourceIndex;
}

void WatermarkStep(TImageContext& image, const TConvertInfo&) {
    // With no watermark object, or one without layers, the picture is left untouched.
    if (!image.Watermarks || !image.Watermarks->HasLayers())
        return;
    const QPointF blankScale(image.FBlankScale.x, image.FBlankScale.y);
    PaintOnImage(
        image.Image,
        [&image, blankScale](QImage& picture) {
            // PaintOnImage hands a QImage of the picture to this callback together with the
            // context's cancel check.
            image.Watermarks->ApplyWatermark(picture, blankScale, image.WatermarkCount);
        },
        image.Cancelled);
}

void CanvasStep(TImageContext&, const TConvertInfo&) {}

void ApplyFormatOptions(TImageContext& image, const TConvertInfo& job) {
    // An empty record skips everything below, including the DPI taken from a resize.
    if (std::holds_alternative<std::monostate>(job.PFormatInfo))
        return;
    // Only a by-size resize with a positive resolution replaces the picture's DPI.
    if (job.PSizeInfo && job.PSizeInfo->ResizeType == rtBySize) {
        const TBySizeInfo* bySize = job.PSizeInfo->BySize();
        if (bySize && bySize->Resolution > 0)
            image.Dpi = bySize->Resolution;
    }
    std::visit(TFormatStep{image}, job.PFormatInfo);
}
