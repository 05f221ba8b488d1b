#pragma once

#include <QtGlobal>

// Sources larger than this are refused from their header, before any pixel is decoded.
struct TDecodeLimits {
    qint64 MaxPixels = 250'000'000; // width x height x pages
    int MaxPages = 1000;
};
