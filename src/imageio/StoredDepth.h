#pragma once

#include <QByteArray>

#include <optional>

// How a file stores its pixels. The decoder hands out whole bytes per sample (a bilevel
// picture comes as 8-bit grey), so the depth the file was written with is read from its header.
struct TStoredDepth {
    int BitsPerSample = 8;
    int SamplesPerPixel = 3; // a palette picture stores one sample, its index
};

// The depth a PNG, TIFF or BMP header states; empty for other formats and for a header that
// does not hold together.
std::optional<TStoredDepth> ReadStoredDepth(const QByteArray& bytes);
