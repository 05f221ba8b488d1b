#pragma once

#include "core/DataRecord.h"

#include <QString>
#include <QStringList>

#include <optional>

// The format panel's values that the option records are gathered from; the start values
// are those of a fresh window.
struct TFormatPanelValues {
    // The GIF frame box in milliseconds, at most five digits; one step below its range it
    // reads "None", which stands for GifNoneFrameDelay.
    static constexpr TRange<int> GifFrameRange{100, 60000, 100};
    static constexpr int GifNoneFrameDelay = 100;

    int JpgQuality = TJpgFormatInfo::QualityRange.Default;
    bool PngInterlaced = false;
    int PdfPageSizeIndex = 4; // "A4 210 x 297 mm"
    bool PdfInOne = false;
    int TgaCompressionIndex = 1;  // "RLE Compression"
    int TiffCompressionIndex = 1; // "LZW Compression"
    bool TiffInOne = false;
    QString GifFrame = QStringLiteral("None"); // milliseconds, or "None"
    bool GifAnimated = false;
    bool GifInterlaced = false;
};

QStringList PdfPageSizeCaptions();
QStringList TiffCompressionCaptions();
QStringList TgaCompressionCaptions();

// Page size in points of an entry of the page-size list; false (values untouched) outside it.
bool GetPdfPageSize(int index, int& pageW, int& pageH);

// Frame delay in hundredths of a second from the frame box; "None" means GifNoneFrameDelay.
// Empty when the text is not an integer.
std::optional<int> GifDelayTime(const QString& frameText);

// One output document: PDF or TIFF "In one document", or an animated GIF.
bool InOneDocument(TImageFormat format, const TFormatPanelValues& panel);

// The option record of a format as the window gathers it, each value held to its range. Empty
// when the GIF frame box holds no integer, which stops the conversion before it starts.
std::optional<TFormatInfo> GatherFormatInfo(TImageFormat format, const TFormatPanelValues& panel,
                                            const QString& programName);
