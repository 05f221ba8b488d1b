#pragma once

#include "core/UnitBorderInfo.h"
#include "core/UnitCorrectionInfo.h"
#include "core/UnitRange.h"
#include "core/UnitResizeInfo.h"
#include "core/UnitRotateInfo.h"
#include "core/UnitWatermarkInfo.h"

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

// JPEG quality as the records hold it; 0 asks for the encoder's lowest, 1.
inline constexpr TRange<int> JpegQualityRange{0, 100, 80};
// The quality handed to a JPEG encoder for a record's quality.
constexpr int EncoderJpegQuality(int quality) {
    return std::max(1, JpegQualityRange.Clamp(quality));
}

struct TJpgFormatInfo {
    static constexpr TRange<int> QualityRange = JpegQualityRange;
    int Quality = QualityRange.Default;
    int Smooth = 0;
    bool OptimalHuffman = false;
    bool Progressive = false;
    bool KeepExif = true;
    bool KeepIptc = true;
};

struct TBmpFormatInfo {
    int ColorDepth = cdKeep;      // 0: 24 bits, 1: 256, 2: 16, 3: 2 colours
    std::uint8_t Compression = 0; // 0 none, 1 RLE
};

struct TPngFormatInfo {
    int ColorDepth = cdKeep; // 0: 32 bits with alpha, 1: 24 bits, 2: 256 colours
    int Compression = 5;     // deflate level 0..9
    std::uint8_t Filter = 0; // 0 none, 1 sub, 2 Paeth
    bool Interlaced = false;
};

struct TPdfFormatInfo {
    int Compression = 2; // 0 none, 1 RLE, 2 G4, 3 G3 2-D, 4 JPEG, 5 LZW
    int PageW = 595;     // points
    int pageH = 842;
    QString Author;
    QString Creator;
    QString KeyWords;
    QString Producer;
    QString Subject;
    QString Title;
};

struct TTgaFormatInfo {
    int ColorDepth = cdKeep; // as PNG
    int Compression = 0;     // above 0: RLE
};

struct TTiffFormatInfo {
    std::uint8_t Compression = 0; // 0 none, 5 LZW, 7 JPEG, 9 ZIP
    int ColorDepth = cdKeep;      // 0: 24 bits, 1: 256, 2: 16, 3: 2 colours
    static constexpr TRange<int> JpegQualityRange = ::JpegQualityRange;
    int JpegQuality = JpegQualityRange.Default; // compression 7 only
    int ZipLevel = 1;                           // compression 9 only
    bool KeepExif = true;
    bool KeepIptc = true;
};

struct TGifFormatInfo {
    int DelayTime = 10; // hundredths of a second
    bool Interlaced = false;
};

struct TPsdFormatInfo {
    int ColorDepth = cdKeep;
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
    int Converted = 0;
    int Total = 0; // 0: nothing to report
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
