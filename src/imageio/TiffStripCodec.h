#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

// libtiff's encoders used on their own: the samples go through an in-memory TIFF of one
// strip, and the strip's compressed bytes come back.
enum class TStripCodec { Lzw, FaxGroup3TwoD, FaxGroup4 };

// samples: rows of `width` x `samples` bytes, or for the fax codes rows of packed bits
// (1 = black, most significant bit first). Empty on failure.
QByteArray EncodeTiffStrip(const std::vector<std::uint8_t>& data, int width, int height,
                           int samples, TStripCodec codec);
