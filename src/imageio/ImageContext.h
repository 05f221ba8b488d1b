#pragma once

#include "core/BlankScale.h"
#include "core/Cancel.h"
#include "core/ImageInfo.h"

#include <QByteArray>
#include <QString>

#include <vips/vips8>

#include <array>
#include <cstdint>
#include <vector>

class TKoOutputWatermark;

using TPaletteColor = std::array<std::uint8_t, 3>;

// One picture on its way through the pipeline. Every image and frame has its own, so that
// several can be converted at once.
struct TImageContext {
    // The working picture: 8-bit samples, sRGB or grey, with or without alpha. After a palette
    // reduction it holds one band of indexes into Palette.
    vips::VImage Image;
    std::vector<TPaletteColor> Palette;
    int TransparentIndex = -1; // the palette's fully transparent entry, -1 when none
    TImageInfo Info;           // OriginalWidth/Height: the upright size of the source picture
    TBlankScale FBlankScale;
    QString SourcePath;
    int SourceIndex = 0;    // position of the source in the job
    int Frame = 0;          // page or frame within the source
    int WatermarkCount = 0; // the text watermark's image index for this picture
    double Dpi = 0;         // output resolution, 0 when unknown
    QByteArray Exif;        // TIFF-structured EXIF block of the source, empty when none
    QByteArray Iptc;        // IPTC-IIM records of the source, empty when none
    const TKoOutputWatermark* Watermarks = nullptr; // the run's watermark layers, if any
    TCancelCheck Cancelled; // asked while a step computes the picture's pixels
};
