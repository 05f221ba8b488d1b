#pragma once

#include <QByteArray>

#include <vips/vips8>

// The bytes of a blob that a vips saver returned, which is released.
inline QByteArray TakeBlob(VipsBlob* blob) {
    size_t size = 0;
    const void* data = vips_blob_get(blob, &size);
    QByteArray bytes(static_cast<const char*>(data), static_cast<int>(size));
    vips_area_unref(VIPS_AREA(blob));
    return bytes;
}
