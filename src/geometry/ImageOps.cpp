#include "geometry/ImageOps.h"

#include "core/ResizeInfo.h"

#include <cmath>
#include <numbers>
#include <vector>

using vips::VImage;

namespace {
// Where an interpolator takes a pixel's value to lie, in pixel-area coordinates: the
// nearest interpolator spreads it over the whole pixel, the others put it at the centre.
constexpr double NearestValueOffset = 0.0;
constexpr double CentreValueOffset = 0.5;
// Box pre-shrink of vips_reduce before the kernel: close to a fair resample, much faster.
constexpr double ReduceGap = 2.0;

struct TSmoothFilter {
    VipsKernel Kernel;        // for shrinking
    const char* Interpolator; // for enlarging
};

TSmoothFilter SmoothFilter(int filter) {
    if (filter == rfBicubic)
        return {VIPS_KERNEL_CUBIC, "bicubic"};
    return {VIPS_KERNEL_LINEAR, "bilinear"};
}

double MaxAlpha(const VImage& image) {
    const VipsInterpretation i = image.interpretation();
    return i == VIPS_INTERPRETATION_RGB16 || i == VIPS_INTERPRETATION_GREY16 ? 65535.0 : 255.0;
}

// Runs `op` on the premultiplied picture when it has alpha, so that transparent pixels
// lend no colour to their neighbours, and returns to the original band format.
template <typename Op> VImage Premultiplied(const VImage& image, Op op) {
    if (!image.has_alpha())
        return op(image);
    const double maxAlpha = MaxAlpha(image);
    const VImage result = op(image.premultiply(VImage::option()->set("max_alpha", maxAlpha)));
    return result.unpremultiply(VImage::option()->set("max_alpha", maxAlpha))
        .rint()
        .cast(image.format());
}

bool IsGrey(TColor c) {
    return ColorRed(c) == ColorGreen(c) && ColorGreen(c) == ColorBlue(c);
}

// A one-band picture takes a coloured fill only as RGB.
VImage ReadyForFill(const VImage& image, TColor fill) {
    const int colourBands = image.bands() - (image.has_alpha() ? 1 : 0);
    if (colourBands >= 3 || IsGrey(fill))
        return image;
    const bool deep = MaxAlpha(image) > 255.0;
    return image.colourspace(deep ? VIPS_INTERPRETATION_RGB16 : VIPS_INTERPRETATION_sRGB);
}

// The fill as band values of the picture, with an opaque alpha.
std::vector<double> FillValues(const VImage& image, TColor fill) {
    const double scale = MaxAlpha(image) / 255.0;
    const bool alpha = image.has_alpha();
    const int colourBands = image.bands() - (alpha ? 1 : 0);
    std::vector<double> values;
    if (colourBands >= 3)
        values = {ColorRed(fill) * scale, ColorGreen(fill) * scale, ColorBlue(fill) * scale};
    values.resize(colourBands, ColorRed(fill) * scale);
    if (alpha)
        values.push_back(MaxAlpha(image));
    return values;
}

// Scales both axes by interpolation, pixel centres onto pixel centres.
VImage Interpolate(const VImage& image, QSize size, const char* interpolator, double valueOffset) {
    const double sx = static_cast<double>(size.width()) / image.width();
    const double sy = static_cast<double>(size.height()) / image.height();
    return image.affine({sx, 0.0, 0.0, sy},
                        VImage::option()
                            ->set("interpolate", vips::VInterpolate::new_from_name(interpolator))
                            ->set("idx", valueOffset)
                            ->set("idy", valueOffset)
                            ->set("odx", -CentreValueOffset)
                            ->set("ody", -CentreValueOffset)
                            ->set("oarea", std::vector<int>{0, 0, size.width(), size.height()})
                            ->set("extend", VIPS_EXTEND_COPY)
                            ->set("premultiplied", true));
}

// Shrinking axes go through the filter's kernel over each output pixel's whole footprint,
// growing axes through its interpolator.
VImage ScaleSmooth(VImage image, QSize size, const TSmoothFilter& filter) {
    const auto kernel = [&] {
        return VImage::option()->set("kernel", filter.Kernel)->set("gap", ReduceGap);
    };
    if (size.height() < image.height())
        image = image.reducev(static_cast<double>(image.height()) / size.height(), kernel());
    if (size.width() < image.width())
        image = image.reduceh(static_cast<double>(image.width()) / size.width(), kernel());
    if (size.width() > image.width() || size.height() > image.height())
        image = Interpolate(image, size, filter.Interpolator, CentreValueOffset);
    return image;
}

VImage QuarterTurns(const VImage& image, int turns) {
    switch (turns) {
    case 1:
        return image.rot(VIPS_ANGLE_D270); // vips turns clockwise
    case 2:
        return image.rot(VIPS_ANGLE_D180);
    case 3:
        return image.rot(VIPS_ANGLE_D90);
    default:
        return image;
    }
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}
} // namespace

VImage ResampleTo(const VImage& image, QSize size, int filter) {
    size = size.expandedTo(QSize(1, 1));
    if (size == QSize(image.width(), image.height()))
        return image;
    return Premultiplied(image, [&](const VImage& in) {
        // Nearest takes the pixel under each output pixel's centre, whichever way an axis goes.
        if (filter == rfNearest)
            return Interpolate(in, size, "nearest", NearestValueOffset);
        return ScaleSmooth(in, size, SmoothFilter(filter));
    });
}

VImage ChangeCanvas(const VImage& image, QSize size, QPoint offset, TColor fill) {
    if (size == QSize(image.width(), image.height()) && offset.isNull())
        return image;
    const VImage ready = ReadyForFill(image, fill);
    return ready.embed(offset.x(), offset.y(), size.width(), size.height(),
                       VImage::option()
                           ->set("extend", VIPS_EXTEND_BACKGROUND)
                           ->set("background", FillValues(ready, fill)));
}

QPoint CentredOffset(QSize picture, QSize canvas) {
    const auto half = [](int difference) { return static_cast<int>(std::floor(difference / 2.0)); };
    return {half(canvas.width() - picture.width()), half(canvas.height() - picture.height())};
}

QSize RotatedSize(QSize size, double angle) {
    const double c = std::fabs(std::cos(Radians(angle)));
    const double s = std::fabs(std::sin(Radians(angle)));
    return {static_cast<int>(std::lround(size.width() * c + size.height() * s)),
            static_cast<int>(std::lround(size.width() * s + size.height() * c))};
}

VImage RotateImage(const VImage& image, double angle, TColor background) {
    const double turn = std::fmod(angle, 360.0);
    if (std::fmod(turn, 90.0) == 0.0)
        return QuarterTurns(image, (static_cast<int>(turn / 90.0) + 4) % 4);
    const VImage ready = ReadyForFill(image, background);
    const double c = std::cos(Radians(turn));
    const double s = std::sin(Radians(turn));
    const QSize out = RotatedSize(QSize(ready.width(), ready.height()), turn);
    // Maps the picture's centre onto the canvas centre, pixel centres at +0.5. With y
    // downwards, (c, s, -s, c) turns counter-clockwise on screen.
    const auto rotate = [&](const VImage& in) {
        return in.affine({c, s, -s, c},
                         VImage::option()
                             ->set("interpolate", vips::VInterpolate::new_from_name("bilinear"))
                             ->set("idx", 0.5 - in.width() / 2.0)
                             ->set("idy", 0.5 - in.height() / 2.0)
                             ->set("odx", out.width() / 2.0 - 0.5)
                             ->set("ody", out.height() / 2.0 - 0.5)
                             ->set("oarea", std::vector<int>{0, 0, out.width(), out.height()})
                             ->set("background", FillValues(ready, background))
                             ->set("premultiplied", true));
    };
    return Premultiplied(ready, rotate);
}
