/*
 * Moves a vips working picture into a 32-bit premultiplied QImage buffer and back without copying
 * the pixels. ComputeArgb brings the picture to 8-bit RGBA, swaps the red and blue bands, writes
 * it to one g_malloc'd buffer and premultiplies it there. ToQImage gives that buffer to a QImage
 * for good. PaintOnImage lends it to a QImage for drawing, then FromArgb lets a new vips image
 * take it over. FromArgb undoes the premultiplication and the band swap and restores the
 * resolution and metadata of the picture it replaces.
 */
#include "engine/UnitVipsQImage.h"

#include "engine/UnitVipsCancel.h"

#include <array>
#include <memory>
#include <optional>

namespace {
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "ARGB32 pixels are laid out as B, G, R, A bytes");

// The bands of an RGBA picture in the byte order of an ARGB32 pixel, and back.
constexpr std::array<int, 4> SwapRedBlue{2, 1, 0, 3};
constexpr int PixelBytes = 4;

using TPixels = std::unique_ptr<uchar, decltype(&g_free)>;

// Picks bands 2, 1, 0, 3, so R, G, B, A become B, G, R, A. The permutation is its own inverse, so
// the same call turns painted ARGB32 bytes back into RGBA.
vips::VImage Reordered(const vips::VImage& image) {
    return vips::VImage::bandjoin({image[SwapRedBlue[0]], image[SwapRedBlue[1]],
                                   image[SwapRedBlue[2]], image[SwapRedBlue[3]]});
}

// 8-bit sRGB with alpha, whatever working picture comes in.
vips::VImage ToRgba(vips::VImage image) {
    // The cast comes first, so the colourspace step only sees 8-bit data. A one-band grey or
    // two-band grey-with-alpha picture then gets three colour bands, and an opaque alpha of 255 is
    // added last, giving four bands for grey, grey with alpha, RGB and RGBA input.
    if (image.format() != VIPS_FORMAT_UCHAR)
        image = image.cast(VIPS_FORMAT_UCHAR);
    if (image.bands() < 3)
        image = image.colourspace(VIPS_INTERPRETATION_sRGB);
    if (!image.has_alpha())
        image = image.bandjoin_const({255.0});
    return image;
}

// The picture's pixels as ARGB32 premultiplied.
TPixels ComputeArgb(const vips::VImage& image, const TCancelCheck& cancelled) {
    // Checked once before the pipeline is built, so a run that is already cancelled does no work.
    if (cancelled && cancelled())
        throw vips::VError("cancelled");
    const vips::VImage argb = Reordered(ToRgba(image));
    // The guard lives across write_to_memory, which is the call that actually computes the pixels.
    std::optional<TVipsCancel> guard;
    if (cancelled)
        guard.emplace(argb, cancelled);
    size_t size = 0;
    TPixels pixels(static_cast<uchar*>(argb.write_to_memory(&size)), g_free);
    // A picture without alpha carries 255 from ToRgba, which premultiplying would leave unchanged,
    // so only pictures with alpha are walked. size / 4 is the pixel count, width times height.
    if (image.has_alpha()) {
        auto* rgb = reinterpret_cast<QRgb*>(pixels.get());
        for (size_t i = 0; i < size / PixelBytes; ++i)
            rgb[i] = qPremultiply(rgb[i]);
    }
    return pixels;
}

void Unpremultiply(uchar* pixels, size_t size) {
    auto* rgb = reinterpret_cast<QRgb*>(pixels);
    for (size_t i = 0; i < size / PixelBytes; ++i)
        rgb[i] = qUnpremultiply(rgb[i]);
}

// Metadata of `from` (not its header fields, which are properties of the image) onto `to`,
// which must be new and unshared.
void CopyMetadata(const vips::VImage& from, vips::VImage& to) {
    VipsImage* source = from.get_image();
    GObjectClass* imageClass = G_OBJECT_GET_CLASS(source);
    char** fields = vips_image_get_fields(source);
    // A field that is also a GObject property is a header field such as width or resolution, which
    // is set through the image itself, so it is skipped. A field that cannot be read is skipped as
    // well.
    for (char** field = fields; *field; ++field) {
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

// The working picture that reads the painted buffer, taking it over: sRGB, with alpha when
// the original had it, with the original's resolution and metadata.
vips::VImage FromArgb(TPixels pixels, const vips::VImage& original) {
    const int width = original.width(), height = original.height();
    // For example, 100 by 50 gives 20000 bytes, the same size ComputeArgb wrote for that picture,
    // since painting leaves width and height unchanged.
    const size_t size = size_t(width) * size_t(height) * PixelBytes;
    // Unpremultiplied in place before vips sees the buffer, mirroring ComputeArgb, which
    // premultiplied only pictures with alpha.
    if (original.has_alpha())
        Unpremultiply(pixels.get(), size);
    const vips::VImage argb = vips::VImage::new_from_memory_steal(pixels.get(), size, width, height,
                                                                  PixelBytes, VIPS_FORMAT_UCHAR);
    // Released only after new_from_memory_steal has returned, so if it throws, the unique_ptr
    // still frees the buffer. After that, the vips image owns it.
    pixels.release();
    vips::VImage rgba = Reordered(argb);
    if (!original.has_alpha())
        rgba = rgba.extract_band(0, vips::VImage::option()->set("n", 3));
    vips::VImage painted = rgba.copy(vips::VImage::option()
                                         ->set("interpretation", VIPS_INTERPRETATION_sRGB)
                                         ->set("xres", original.xres())
                                         ->set("yres", original.yres()));
    CopyMetadata(original, painted);
    return painted;
}
} // namespace

void PaintOnImage(vips::VImage& image, const std::function<void(QImage&)>& paint,
                  const TCancelCheck& cancelled) {
    TPixels pixels = ComputeArgb(image, cancelled);
    {
        // The QImage only borrows the buffer, and its scope ends before the buffer is handed to
        // FromArgb.
        QImage picture(pixels.get(), image.width(), image.height(), image.width() * PixelBytes,
                       QImage::Format_ARGB32_Premultiplied);
        paint(picture);
        // Checks that paint drew into the shared buffer, not into a copy the QImage made of it,
        // which FromArgb would never see.
        Q_ASSERT(picture.constBits() == pixels.get());
    }
    image = FromArgb(std::move(pixels), image);
}

QImage ToQImage(const vips::VImage& image) {
    // No cancellation here: an empty check skips both the early test and the guard.
    TPixels pixels = ComputeArgb(image, {});
    // g_free, with the buffer as its argument, is the QImage's cleanup, so the QImage frees the
    // buffer when its last copy goes. release() then hands ownership over.
    QImage picture(pixels.get(), image.width(), image.height(), image.width() * PixelBytes,
                   QImage::Format_ARGB32_Premultiplied, g_free, pixels.get());
    pixels.release();
    return picture;
}
