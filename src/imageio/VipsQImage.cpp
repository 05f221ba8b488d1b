/*
 * Passes pictures between vips and QImage without a second copy. The picture is made 8-bit sRGB
 * and computed once into a buffer. That buffer is handed to a QImage, and for painting it goes
 * back to vips as a new image that owns it. Ownership moves by releasing the unique_ptr, so
 * exactly one side frees the samples.
 */
#include "imageio/VipsQImage.h"

#include "imageio/VipsCancel.h"

#include <memory>
#include <optional>

namespace {
constexpr int RgbaBands = 4;

using TSamples = std::unique_ptr<void, decltype(&g_free)>;

// 8-bit sRGB, with alpha when the picture has it.
vips::VImage ToColour(vips::VImage image) {
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    // Grey with one or two bands becomes sRGB with three or four bands, keeping alpha as the extra
    // band.
    if (image.bands() < 3)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    return image;
}

QImage::Format SampleFormat(const vips::VImage& colour) {
    return colour.bands() == RgbaBands ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
}

size_t SampleBytes(const vips::VImage& colour) {
    return size_t(colour.width()) * size_t(colour.height()) * size_t(colour.bands());
}

// The picture's samples, computed once.
TSamples Compute(const vips::VImage& colour, const TCancelCheck& cancelled) {
    // A check that is already true stops before any pixel is computed; otherwise the guard lets
    // the computation stop partway.
    if (cancelled && cancelled())
        throw vips::VError("cancelled");
    std::optional<TVipsCancel> guard;
    if (cancelled)
        guard.emplace(colour, cancelled);
    size_t size = 0;
    return TSamples(colour.write_to_memory(&size), g_free);
}

// Metadata of `from` (not its header fields, which are properties of the image) onto `to`,
// which must be new and unshared.
void CopyMetadata(const vips::VImage& from, vips::VImage& to) {
    VipsImage* source = from.get_image();
    GObjectClass* imageClass = G_OBJECT_GET_CLASS(source);
    char** fields = vips_image_get_fields(source);
    for (char** field = fields; *field; ++field) {
        // Names that are GObject properties, such as width or bands, are header fields that are
        // set when the image is made, so only the rest is copied.
        if (g_object_class_find_property(imageClass, *field))
            continue;
        GValue value = G_VALUE_INIT;
        if (vips_image_get(source, *field, &value) == 0) {
            vips_image_set(to.get_image(), *field, &value);
            g_value_unset(&value);
        }
    }
    g_strfreev(fields);
}
} // namespace

void PaintOnImage(vips::VImage& image, const std::function<void(QImage&)>& paint,
                  const TCancelCheck& cancelled) {
    const vips::VImage colour = ToColour(image);
    TSamples samples = Compute(colour, cancelled);
    {
        QImage picture(static_cast<uchar*>(samples.get()), colour.width(), colour.height(),
                       colour.width() * colour.bands(), SampleFormat(colour));
        paint(picture);
    }
    vips::VImage painted =
        vips::VImage::new_from_memory_steal(samples.get(), SampleBytes(colour), colour.width(),
                                            colour.height(), colour.bands(), VIPS_FORMAT_UCHAR);
    static_cast<void>(samples.release()); // the picture frees the samples now
    // new_from_memory_steal yields a plain multiband image, so the interpretation and the
    // resolution are set again from the source.
    painted = painted.copy(vips::VImage::option()
                               ->set("interpretation", VIPS_INTERPRETATION_sRGB)
                               ->set("xres", image.xres())
                               ->set("yres", image.yres()));
    CopyMetadata(image, painted);
    image = painted;
}

QImage ToQImage(const vips::VImage& image) {
    const vips::VImage colour = ToColour(image);
    TSamples samples = Compute(colour, {});
    QImage picture(static_cast<uchar*>(samples.get()), colour.width(), colour.height(),
                   colour.width() * colour.bands(), SampleFormat(colour), g_free, samples.get());
    static_cast<void>(samples.release()); // the picture frees the samples now
    return picture;
}
