#pragma once

#include <QtGlobal>

// Sources larger than this are refused from their header, before any pixel is decoded.
struct TDecodeLimits {
    static constexpr qint64 DefaultMaxPixels = 250'000'000;
    static constexpr int DefaultMaxPages = 1000;

    qint64 MaxPixels = DefaultMaxPixels; // width x height x pages
    int MaxPages = DefaultMaxPages;
};
