#pragma once

#include <QByteArray>

#include <vips/vips8>

#include <cstdint>
#include <vector>

// The bytes of a blob that a vips saver returned, which is released.
inline QByteArray TakeBlob(VipsBlob* blob) {
    size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    QByteArray bytes(static_cast<const char*>(data), static_cast<int>(size));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}

// The picture's pixels, band-interleaved, computed into memory.
inline std::vector<std::uint8_t> PixelSamples(const vips::VImage& picture) {
    size_t size = 0;
    void* data = picture.write_to_memory(&size);
    std::vector<std::uint8_t> samples(static_cast<std::uint8_t*>(data),
                                      static_cast<std::uint8_t*>(data) + size);
    g_free(data);
    return samples;
}
