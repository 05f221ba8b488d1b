/*
 * Turns the format panel's values into the option record of the chosen output format, and supplies
 * the caption lists the panel offers. A page-size index reads its caption and its size from the
 * same PageSizes table, so both always match. GatherFormatInfo hands each format to a small
 * builder, and only the GIF frame text can make it return nothing.
 */
#include "core/FormatInfo.h"

#include <array>

namespace {
// GIF delays are kept in hundredths of a second, so a millisecond value is divided by this.
constexpr int MillisecondsPerDelayUnit = 10;

struct PageSize {
    const char* Caption;
    int W;
    int H;
};
constexpr std::array<PageSize, 13> PageSizes{{{"A0 841 x 1189 mm", 2380, 3360},
                                              {"A1 594 x 841 mm", 1684, 2380},
                                              {"A2 420 x 594 mm", 1190, 1684},
                                              {"A3 297 x 420 mm", 842, 1190},
                                              {"A4 210 x 297 mm", 595, 842},
                                              {"A5 148 x 210 mm", 421, 595},
                                              {"A6 105 x 148 mm", 297, 421},
                                              {"B5 176 x 250 mm", 501, 709},
                                              {"letter 8.5 x 11 inch", 612, 792},
                                              {"Legal 8.5 x 14 inch", 612, 1008},
                                              {"ledger 17 x 11 inch", 1224, 792},
                                              {"Tabloid 11 x 17 inch", 792, 1224},
                                              {"Tabloid 17 x 22 inch", 1224, 1728}}};

TPdfFormatInfo PdfInfo(const TFormatPanelValues& panel, const QString& programName) {
    TPdfFormatInfo info;
    // The return value is not checked: an index outside the table leaves the record's own page
    // size of 595 by 842 points.
    GetPdfPageSize(panel.PdfPageSizeIndex, info.PageW, info.pageH);
    info.Creator = programName;
    return info;
}

TTiffFormatInfo TiffInfo(const TFormatPanelValues& panel) {
    TTiffFormatInfo info;
    // Only index 1 of the compression list picks LZW; any other index, out-of-range ones included,
    // gives no compression.
    info.Compression = panel.TiffCompressionIndex == 1 ? tcLzw : tcNone;
    return info;
}
} // namespace

QStringList PdfPageSizeCaptions() {
    QStringList captions;
    for (const PageSize& size : PageSizes)
        captions << QString::fromLatin1(size.Caption);
    return captions;
}

QStringList TiffCompressionCaptions() {
    return {QStringLiteral("No Compression"), QStringLiteral("LZW Compression")};
}

QStringList TgaCompressionCaptions() {
    return {QStringLiteral("No Compression"), QStringLiteral("RLE Compression")};
}

bool GetPdfPageSize(int index, int& pageW, int& pageH) {
    if (index < 0 || index >= static_cast<int>(PageSizes.size()))
        return false;
    pageW = PageSizes[index].W;
    pageH = PageSizes[index].H;
    return true;
}

std::optional<int> GifDelayTime(const QString& frameText) {
    if (frameText == QLatin1String("None"))
        return TFormatPanelValues::GifNoneFrameDelay / MillisecondsPerDelayUnit;
    bool ok = false;
    const int ms = frameText.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Integer division truncates: "250" gives 25 and "105" gives 10; the caller holds the result
    // to the GIF range.
    return ms / MillisecondsPerDelayUnit;
}

bool InOneDocument(TImageFormat format, const TFormatPanelValues& panel) {
    switch (format) {
    case ifPdf:
        return panel.PdfInOne;
    case ifTiff:
        return panel.TiffInOne;
    case ifGif:
        return panel.GifAnimated;
    default:
        return false;
    }
}

std::optional<TFormatInfo> GatherFormatInfo(TImageFormat format, const TFormatPanelValues& panel,
                                            const QString& programName) {
    switch (format) {
    case ifJpg: {
        TJpgFormatInfo info;
        // A panel quality outside the range is clamped rather than rejected.
        info.Quality = TJpgFormatInfo::QualityRange.Clamp(panel.JpgQuality);
        return info;
    }
    case ifBmp:
        return TBmpFormatInfo{};
    case ifPng: {
        TPngFormatInfo info;
        info.Interlaced = panel.PngInterlaced;
        return info;
    }
    case ifPdf:
        return PdfInfo(panel, programName);
    case ifTga: {
        TTgaFormatInfo info;
        // The list index is stored as is; index 1 is the RLE entry.
        info.Compression = panel.TgaCompressionIndex;
        return info;
    }
    case ifTiff:
        return TiffInfo(panel);
    case ifGif: {
        const std::optional<int> delay = GifDelayTime(panel.GifFrame);
        // A frame text that is not an integer empties the whole result, not just the delay.
        if (!delay)
            return std::nullopt;
        TGifFormatInfo info;
        info.DelayTime = TGifFormatInfo::DelayTimeRange.Clamp(*delay);
        info.Interlaced = panel.GifInterlaced;
        return info;
    }
    case ifPsd:
        return TPsdFormatInfo{};
    default:
        // Formats without a record, such as ifPcx and ifIco, give an empty variant rather than an
        // empty optional.
        return TFormatInfo{};
    }
}
