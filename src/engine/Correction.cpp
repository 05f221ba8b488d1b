#include "engine/Correction.h"

#include <QStringList>

#include <vips/vips8>

#include "core/ResizeInfo.h"
#include "core/Round.h"
#include "geometry/ImageOps.h"

#include <array>
#include <cmath>
#include <cstdlib>

using vips::VImage;

// The formulas, on the colour bands in floating point, with m the band maximum (255 or 65535)
// and every value 0 neutral:
// - grayscale: each band becomes the Rec. 601 luma Y = 0.299 R + 0.587 G + 0.114 B;
// - saturation s: each band moves from Y by the factor 1 + s/100 for s < 0 (gray at -100) and
//   1 + s/512 for s > 0 (twice as far at 512);
// - contrast c: the distance from mid-gray m/2 is scaled by 1 + c/100 (flat gray at -100);
// - brightness b: for b < 0 the bands are scaled by 1 + b/100 (black at -100), for b > 0 they
//   move towards m by b/512 (white at 512);
// - blur: a Gaussian with the radius as its standard deviation;
// - sharpen k: an unsharp mask, x + k/50 (x - G(x)), with a Gaussian G of deviation 1.
// Saturation, contrast and brightness compose to one matrix and one offset, clipped once.

namespace {
constexpr TRange<int> Slider = TCorrectionInfo::SliderRange;
// A slider's reach, and of every unscaled value.
constexpr double SliderReach = Slider.Max;
// The reach of a scaled positive value.
constexpr double ScaledReach = TCorrectionInfo::BrightnessRange.Max;
// Positive brightness and saturation sliders scaled up to ScaledReach.
constexpr long double PositiveScale = ScaledReach / SliderReach;
// Slider points per pixel of blur radius.
constexpr long double BlurSliderStep = SliderReach / TCorrectionInfo::BlurRange.Max;
constexpr double SharpenSigma = 1.0;
constexpr double GaussMinAmplitude = 0.01; // the mask reaches about three deviations
constexpr double SharpenFullAmount = 50.0;
constexpr std::array<double, 3> Luma{0.299, 0.587, 0.114};

QStringList CorrectionLines(const TCorrectionPanel& panel) {
    QStringList lines;
    if (panel.Brightness != 0)
        lines << QStringLiteral("Brightness: ") + QString::number(panel.Brightness);
    if (panel.Contrast != 0)
        lines << QStringLiteral("Contrast: ") + QString::number(panel.Contrast);
    if (panel.Saturation != 0)
        lines << QStringLiteral("Saturation: ") + QString::number(panel.Saturation);
    if (panel.Blur > 0)
        lines << QStringLiteral("Blur: ") + QString::number(panel.Blur);
    if (panel.Blur < 0)
        lines << QStringLiteral("Sharpen: ") + QString::number(std::abs(panel.Blur));
    if (panel.GrayScale == 1)
        lines << QStringLiteral("Effect: GrayScale");
    return lines;
}

double MaxValue(const VImage& image) {
    const VipsInterpretation i = image.interpretation();
    return i == VIPS_INTERPRETATION_RGB16 || i == VIPS_INTERPRETATION_GREY16 ? 65535.0 : 255.0;
}

int ColourBands(const VImage& image) {
    return image.bands() - (image.has_alpha() ? 1 : 0);
}

// Runs `op` on the colour bands and puts the alpha band back unchanged; the result returns to
// the picture's band format, rounded and clipped.
template <typename Op> VImage OnColourBands(const VImage& image, Op op) {
    const int n = ColourBands(image);
    const bool alpha = image.has_alpha();
    const VImage colour = alpha ? image.extract_band(0, VImage::option()->set("n", n)) : image;
    VImage result = op(colour).rint().cast(image.format());
    if (alpha)
        result = result.bandjoin(image.extract_band(n));
    return result.copy(VImage::option()->set("interpretation", image.interpretation()));
}

// The 3x3 matrix that mixes every band with the luma by `keep`: 1 keeps the colours, 0 gives
// gray, above 1 saturates.
VImage LumaMix(double keep, double scale) {
    std::array<double, 9> m{};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            m[row * 3 + col] = scale * ((1 - keep) * Luma[col] + (row == col ? keep : 0.0));
    return VImage::new_matrix(3, 3, m.data(), static_cast<int>(m.size()));
}

VImage Grayscale(const VImage& image) {
    if (ColourBands(image) != 3)
        return image;
    return OnColourBands(image, [](const VImage& rgb) { return rgb.recomb(LumaMix(0, 1)); });
}

double SignedFactor(int value) {
    return 1 + value / (value < 0 ? SliderReach : ScaledReach);
}

} // namespace

VImage AdjustColours(const VImage& image, int brightness, int contrast, int saturation) {
    const double m = MaxValue(image);
    const double kc = 1 + contrast / SliderReach;
    const double kb = brightness < 0 ? SignedFactor(brightness) : 1 - brightness / ScaledReach;
    const double towardsWhite = brightness > 0 ? m * brightness / ScaledReach : 0.0;
    const double scale = kb * kc;
    const double offset = kb * (1 - kc) * m / 2 + towardsWhite;
    return OnColourBands(image, [&](const VImage& colour) {
        if (colour.bands() == 3)
            return colour.recomb(LumaMix(SignedFactor(saturation), scale)).linear(1.0, offset);
        return colour.linear(scale, offset);
    });
}

namespace {
// Blurs premultiplied, so that transparent pixels lend no colour.
VImage GaussBlur(const VImage& image, double sigma) {
    const auto mask = [] { return VImage::option()->set("min_ampl", GaussMinAmplitude); };
    if (!image.has_alpha())
        return image.gaussblur(sigma, mask());
    const double maxAlpha = MaxValue(image);
    return image.premultiply(VImage::option()->set("max_alpha", maxAlpha))
        .gaussblur(sigma, mask())
        .unpremultiply(VImage::option()->set("max_alpha", maxAlpha))
        .rint()
        .cast(image.format());
}

// A conversion blurs at CorrectionBlurWidth pixels wide and scales back, so the radius is
// relative to the picture. A narrower picture is blurred in place with the radius scaled
// alike: scaling it up first could make a huge copy of a thin strip.
VImage ConversionBlur(const VImage& image, double radius) {
    if (image.width() <= CorrectionBlurWidth)
        return GaussBlur(image, radius * image.width() / CorrectionBlurWidth);
    const QSize full(image.width(), image.height());
    const int height = static_cast<int>(
        RoundEven(static_cast<long double>(image.height()) * CorrectionBlurWidth / image.width()));
    const VImage small = ResampleTo(image, QSize(CorrectionBlurWidth, height), rfBilinear);
    return ResampleTo(GaussBlur(small, radius), full, rfBilinear);
}

VImage Sharpen(const VImage& image, int intensity) {
    const double amount = intensity / SharpenFullAmount;
    return OnColourBands(image, [amount](const VImage& colour) {
        const VImage blurred = colour.gaussblur(
            SharpenSigma, VImage::option()->set("precision", VIPS_PRECISION_FLOAT));
        return colour * (1 + amount) - blurred * amount;
    });
}
} // namespace

TCorrectionInfo GatherCorrectionInfo(const TCorrectionPanel& panel) {
    TCorrectionInfo info;
    info.Brightness = Slider.Clamp(panel.Brightness);
    info.Contrast = Slider.Clamp(panel.Contrast);
    info.Saturation = Slider.Clamp(panel.Saturation);
    info.Grayscale = panel.GrayScale == 1;
    const int blur = Slider.Clamp(panel.Blur);
    if (blur < 0)
        info.Sharpen = std::abs(blur);
    else
        info.Blur = static_cast<int>(RoundEven(blur / BlurSliderStep));
    if (info.Brightness > 0)
        info.Brightness = static_cast<int>(RoundEven(info.Brightness * PositiveScale));
    if (info.Saturation > 0)
        info.Saturation = static_cast<int>(RoundEven(info.Saturation * PositiveScale));
    return info;
}

QString CorrectionSummary(const TCorrectionPanel& panel) {
    const QStringList lines = CorrectionLines(panel);
    return lines.isEmpty() ? QStringLiteral("None") : lines.join(QLatin1Char('\r'));
}

QString CorrectionSummaryShort(const TCorrectionPanel& panel) {
    const QStringList lines = CorrectionLines(panel);
    if (lines.isEmpty())
        return QStringLiteral("None");
    if (lines.size() > 2)
        return lines.first() + QStringLiteral("\r......");
    return lines.join(QLatin1Char('\r'));
}

void ProcCorrection(const TCorrectionInfo* info, VImage* image) {
    if (info == nullptr || image == nullptr)
        return;
    VImage work = *image;
    if (info->Grayscale)
        work = Grayscale(work);
    if (info->Brightness != 0 || info->Contrast != 0 || info->Saturation != 0)
        work = AdjustColours(work, info->Brightness, info->Contrast, info->Saturation);
    if (info->Blur != 0)
        work = info->IsPre ? GaussBlur(work, info->Blur) : ConversionBlur(work, info->Blur);
    if (info->Sharpen != 0)
        work = Sharpen(work, info->Sharpen);
    *image = work;
}
