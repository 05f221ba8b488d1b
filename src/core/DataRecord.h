#pragma once

#include "core/BorderInfo.h"
#include "core/CorrectionInfo.h"
#include "core/Range.h"
#include "core/ResizeInfo.h"
#include "core/RotateInfo.h"
#include "core/WatermarkInfo.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <variant>

enum TImageFormat : std::uint8_t {
    ifJpg,
    ifBmp,
    ifPng,
    ifPdf,
    ifTga,
    ifTiff,
    ifGif,
    ifPsd,
    ifPcx,
    ifIco
};
constexpr int SelectableFormatCount = 8; // the window offers ifJpg..ifPsd

enum TAddImagesMode : std::uint8_t { mdAddSelected, mdAddFolder };
enum TRemoveImagesMode : std::uint8_t { mdRemoveSelected, mdRemoveAll };
enum TSortMode : std::uint8_t { smByName, smByDateModified, smByType, smBySize };
enum TSortType : std::uint8_t { stAscend, stDescend };
enum TManagerStatus : std::uint8_t { msIdle, msLoad, msConvert };

// Extension without dot, lower case; empty outside the enumeration.
QString GetFormatExt(int format);
// Caption of the format button and menu item; empty for ifPcx, ifIco and unknown values.
QString GetFormatCaption(int format);

// Colour depth codes of the option records; -1 or an unlisted value keeps the picture.
constexpr int cdKeep = -1;
// Depths without alpha (BMP, TIFF): 0 24 bits, 1 256, 2 16, 3 2 colours.
inline constexpr TRange<int> PaletteDepthRange{cdKeep, 3, cdKeep};
// Depths with alpha (PNG, TGA): 0 32 bits with alpha, 1 24 bits, 2 256 colours.
inline constexpr TRange<int> AlphaDepthRange{cdKeep, 2, cdKeep};

// JPEG quality as the records hold it; 0 asks for the encoder's lowest, 1.
inline constexpr TRange<int> JpegQualityRange{0, 100, 80};
// The quality handed to a JPEG encoder for a record's quality.
constexpr int EncoderJpegQuality(int quality) {
    return std::max(1, JpegQualityRange.Clamp(quality));
}

struct TJpgFormatInfo {
    static constexpr TRange<int> QualityRange = JpegQualityRange;
    static constexpr TRange<int> SmoothRange{0, 100, 0}; // the encoder's smoothing factor

    int Quality = QualityRange.Default;
    int Smooth = SmoothRange.Default;
    bool OptimalHuffman = false;
    bool Progressive = false;
    bool KeepExif = true;
    bool KeepIptc = true;
};

struct TBmpFormatInfo {
    static constexpr TRange<int> ColorDepthRange = PaletteDepthRange;
    static constexpr TRange<int> CompressionRange{0, 1, 0}; // 0 none, 1 RLE

    int ColorDepth = ColorDepthRange.Default;
    std::uint8_t Compression = CompressionRange.Default;
};

struct TPngFormatInfo {
    static constexpr TRange<int> ColorDepthRange = AlphaDepthRange;
    static constexpr TRange<int> CompressionRange{0, 9, 5}; // deflate level
    static constexpr TRange<int> FilterRange{0, 2, 0};      // 0 none, 1 sub, 2 Paeth

    int ColorDepth = ColorDepthRange.Default;
    int Compression = CompressionRange.Default;
    std::uint8_t Filter = FilterRange.Default;
    bool Interlaced = false;
};

struct TPdfFormatInfo {
    // 0 none, 1 RLE, 2 G4, 3 G3 2-D, 4 JPEG, 5 LZW
    static constexpr TRange<int> CompressionRange{0, 5, 2};
    static constexpr TRange<int> PageWRange{1, 14400, 595}; // points
    static constexpr TRange<int> PageHRange{PageWRange.Min, PageWRange.Max, 842};

    int Compression = CompressionRange.Default;
    int PageW = PageWRange.Default;
    int pageH = PageHRange.Default;
    QString Author;
    QString Creator;
    QString KeyWords;
    QString Producer;
    QString Subject;
    QString Title;
};

struct TTgaFormatInfo {
    static constexpr TRange<int> ColorDepthRange = AlphaDepthRange;
    static constexpr TRange<int> CompressionRange{0, 1, 0}; // 1: RLE

    int ColorDepth = ColorDepthRange.Default;
    int Compression = CompressionRange.Default;
};

// TIFF compression codes of the option record; codes between them store uncompressed.
enum TTiffCompression : std::uint8_t { tcNone = 0, tcLzw = 5, tcJpeg = 7, tcZip = 9 };

struct TTiffFormatInfo {
    static constexpr TRange<int> CompressionRange{tcNone, tcZip, tcNone};
    static constexpr TRange<int> ColorDepthRange = PaletteDepthRange;
    static constexpr TRange<int> JpegQualityRange = ::JpegQualityRange; // tcJpeg only
    static constexpr TRange<int> ZipLevelRange{1, 9, 1};                // tcZip only

    std::uint8_t Compression = CompressionRange.Default;
    int ColorDepth = ColorDepthRange.Default;
    int JpegQuality = JpegQualityRange.Default;
    int ZipLevel = ZipLevelRange.Default;
    bool KeepExif = true;
    bool KeepIptc = true;
};

struct TGifFormatInfo {
    // Hundredths of a second, as the file's 16-bit field holds them.
    static constexpr TRange<int> DelayTimeRange{0, 65535, 10};

    int DelayTime = DelayTimeRange.Default;
    bool Interlaced = false;
};

struct TPsdFormatInfo {
    static constexpr TRange<int> ColorDepthRange{cdKeep, cdKeep, cdKeep};

    int ColorDepth = ColorDepthRange.Default;
};

// The option record of one format; empty for ifPcx and ifIco.
using TFormatInfo =
    std::variant<std::monostate, TJpgFormatInfo, TBmpFormatInfo, TPngFormatInfo, TPdfFormatInfo,
                 TTgaFormatInfo, TTiffFormatInfo, TGifFormatInfo, TPsdFormatInfo>;

// Rename preset codes of PreNameIdx and TRenameInfo::Index.
enum TRenamePreset : int { rpCustom = 0, rpOriginalName = 1, rpOriginalNameCounter = 2 };

struct TConvertInfo {
    QString DesFolder; // as typed, with or without a trailing separator
    QString EdtName;   // rename pattern, or the document name of a one-document output
    int ImageCount = 0;
    TImageFormat Format = ifJpg;
    QStringList SrcFiles;
    QStringList DesFiles; // full output paths or "skip"; empty for one document
    TFormatInfo PFormatInfo;
    std::optional<TResizeInfo> PSizeInfo;
    std::optional<TRotateInfoList> PRotate; // a snapshot of the window's list
    std::optional<TWatermarkInfo> PWMInfo;
    std::optional<TCorrectionInfo> PCorrect;
    std::optional<TBorderInfo> PBorder;
    int PreNameIdx = rpCustom;
    bool InOneDoc = false;
    // "Save in the same folder as source": outputs go beside their sources.
    bool SaveInSourceFolder = false;
};

struct TConvertReturnInfo {
    int Converted = 0; // pictures written, to files of their own or into the one document
    int Total = 0;     // pictures asked for; 0: nothing to report
};

struct TAddImageInfo {
    TAddImagesMode Mode = mdAddSelected;
    QStringList ImageFiles;
    QString Dir;
    bool Recursive = false;
};

struct TRenameInfo {
    // The counter's value before the first output: its first text is one more.
    static constexpr TRange<int> CounterStartRange{0, 999999999, 0};

    int Index = rpOriginalName;
    QString Wild;
    bool IsAdvance = false;
};

inline constexpr const char* SkipEntry = "skip"; // DesFiles entry of an image not converted
