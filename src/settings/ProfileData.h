#pragma once

#include "core/BorderInfo.h"
#include "core/CorrectionInfo.h"
#include "core/DataRecord.h"
#include "core/FormatInfo.h"
#include "core/ResizeInfo.h"
#include "core/WatermarkInfo.h"

#include <QString>

#include <optional>
#include <vector>

// The options of the format pages that a profile keeps; which fields count depends on the
// profile's format.
struct TProfileFormatInfo {
    // 0 while the GIF is not animated.
    static constexpr TRange<int> FrameDelayRange{0, TFormatPanelValues::GifFrameRange.Max, 0};

    int Quality = TJpgFormatInfo::QualityRange.Default; // JPEG
    bool Interlaced = false;                            // PNG, GIF
    int PageSizeIndex = 4;                              // PDF: item of the page-size list
    bool InOneDoc = false;                              // PDF, TIFF
    int CompressionIndex = 1;                           // TGA, TIFF: item of the compression list
    int FrameDelay = FrameDelayRange.Default;           // GIF: milliseconds, set only when animated
    bool Animated = false;                              // GIF
};

// A named snapshot of the whole set-up of the window.
struct TProfile {
    TImageFormat Format = ifJpg;
    QString Name; // 1 to 128 characters
    QString Category;
    QString Description;
    std::optional<TProfileFormatInfo> FormatPointer;
    std::optional<TResizeInfo> SizePointer; // empty for "Original Size"
    std::optional<TWatermarkInfo> WatermarkPointer;
    std::optional<TCorrectionInfo> CorrectionPointer;
    std::optional<TRenameInfo> RenamePointer;
    std::optional<TBorderInfo> BorderPointer; // empty when no border is applied
};

constexpr int MaxProfileNameLength = 128;

// The profiles of the library, in ascending name order without regard to case.
struct TProfileListInfo {
    std::vector<TProfile> ProfileList;
    int Count() const { return static_cast<int>(ProfileList.size()); }
};

// The one order of profile names, shared by the library's list and the window's selector.
inline int CompareProfileNames(const QString& a, const QString& b) {
    const int folded = a.compare(b, Qt::CaseInsensitive);
    return folded != 0 ? folded : a.compare(b, Qt::CaseSensitive);
}
