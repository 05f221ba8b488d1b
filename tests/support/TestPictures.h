#pragma once

#include <QByteArray>

#include <vips/vips8>

#include <vector>

// Small pictures built in code for the picture-operation tests.

// A w x h picture of one pixel value: 1 band gray, 3 bands RGB, 4 bands RGB with alpha.
inline vips::VImage SolidPicture(int w, int h, const std::vector<double>& pixel) {
    const VipsInterpretation interpretation =
        pixel.size() >= 3 ? VIPS_INTERPRETATION_sRGB : VIPS_INTERPRETATION_B_W;
    return vips::VImage::black(w, h).new_from_image(pixel).copy(
        vips::VImage::option()->set("interpretation", interpretation));
}

// The same picture with a rectangle of another value drawn in.
inline vips::VImage WithRect(vips::VImage picture, int x, int y, int w, int h,
                             const std::vector<double>& pixel) {
    picture = picture.copy_memory();
    picture.draw_rect(pixel, x, y, w, h, vips::VImage::option()->set("fill", true));
    return picture;
}

// The picture encoded in memory by the suffix (".jpg", ".png", ...), with saver options.
inline QByteArray EncodedBytes(const vips::VImage& picture, const char* suffix,
                               vips::VOption* options = nullptr) {
    void* data = nullptr;
    size_t size = 0;
    picture.write_to_buffer(suffix, &data, &size, options);
    QByteArray bytes(static_cast<const char*>(data), static_cast<qsizetype>(size));
    g_free(data);
    return bytes;
}

inline std::vector<double> PixelAt(const vips::VImage& picture, int x, int y) {
    return picture.getpoint(x, y);
}
