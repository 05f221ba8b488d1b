#pragma once

#include "core/Color.h"

#include <QString>

#include <cstdint>
#include <variant>

enum TResizeType : std::uint8_t { rtBySize = 0, rtByPercent = 1, rtOriginalSize = 255 };

// Resampling filter index of the filter lists and of both settings records.
enum TResampleFilter : int { rfNearest = 0, rfBilinear = 1, rfBicubic = 2 };
constexpr int DefaultResampleFilter = rfBilinear;

enum TSizeUnit : std::uint8_t { suPixel = 0, suInches = 1, suMm = 2 };
enum TSizeRule : std::uint8_t { srFit = 0, srStretch = 1, srCenter = 2, srCrop = 3 };
enum TSizeMode : std::uint8_t { rmEnlargeOrReduce = 0, rmOnlyEnlarge = 1, rmOnlyReduce = 2 };

struct TBySizeInfo {
    float Width = 0;  // in Unit
    float Height = 0; // in Unit
    std::uint8_t Unit = suPixel;
    int Resolution = 0; // dots per inch for inches and mm
    std::uint8_t Rule = srFit;
    bool Switch = false; // turn the box to match the source's long side
    std::uint8_t Mode = rmEnlargeOrReduce;
    int Filter = DefaultResampleFilter;
    TColor Background = clWhite; // canvas of the Center rule
};

struct TByPercentInfo {
    int Percent = 100;
    int Filter = DefaultResampleFilter;
};

struct TResizeInfo {
    TResizeType ResizeType = rtOriginalSize;
    // TBySizeInfo for rtBySize, TByPercentInfo for rtByPercent, empty for the original size.
    std::variant<std::monostate, TBySizeInfo, TByPercentInfo> PInfo;
    int Width = 0; // common frame size of an animated GIF, 0 otherwise
    int Height = 0;

    const TBySizeInfo* BySize() const { return std::get_if<TBySizeInfo>(&PInfo); }
    const TByPercentInfo* ByPercent() const { return std::get_if<TByPercentInfo>(&PInfo); }
    bool HasPInfo() const { return !std::holds_alternative<std::monostate>(PInfo); }
    // The resampling filter of either kind of resize; the percent page's for the original size.
    int Filter() const {
        if (const TBySizeInfo* size = BySize())
            return size->Filter;
        return ByPercent() ? ByPercent()->Filter : TByPercentInfo{}.Filter;
    }
};

// A named resize preset of the preset lists.
struct TResizePreset {
    QString Name; // caption in the preset lists
    TResizeInfo Info;
};
