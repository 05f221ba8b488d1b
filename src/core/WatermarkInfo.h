#pragma once

#include "core/Color.h"
#include "core/Range.h"

#include <QStringList>

#include <limits>
#include <optional>
#include <vector>

enum TAlignMode {
    amTopLeft,
    amTopCenter,
    amTopRight,
    amCenterLeft,
    amCenter,
    amCenterRight,
    amButtomLeft,
    amButtomCenter,
    amButtomRight
};
enum TStringAlign { saLeft, saCenter, saRight };
enum TWrapMode { wmManual, wmTile };
enum TLayerType { ltNone, ltImage, ltText };
enum TWatermarkState { wsImage, wsText, wsNone };
enum TFEditMode { emNone, emMove, emResize, emRotate };
enum TTrackerNode { tnNW, tnNC, tnNE, tnCW, tnCE, tnSW, tnSC, tnSE, tnRotate, tnNone };

// Font style flags, or-ed.
enum TGPFontStyleFlag { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeout = 8 };

struct TShadowInfo {
    static constexpr TRange<int> AngleRange{0, 360, 45};
    static constexpr TRange<int> DistanceRange{0, 100, 5};
    static constexpr TRange<int> OpacityRange{0, 100, 85};
    // The panel and the command line show ten times the blur: 0 to 100 there.
    static constexpr TRange<float> BlurRange{0, 10, 4};
    static constexpr int BlurShownPerUnit = 10;

    int Angle = AngleRange.Default;       // degrees, 0 points right, 90 down
    int Distance = DistanceRange.Default; // percent of the shorter side of the watermark box
    int Opacity = OpacityRange.Default;   // percent
    float Blur = BlurRange.Default;       // radius in pixels on the 200-pixel-wide shadow picture
    TColor Color = clBlack;
};

// Bounds shared by the text and the image watermark.
inline constexpr TRange<float> WatermarkScaleRange{1, 100, 50}; // percent of the fitted size
// Dragging and resizing on the preview store any fraction of a percent above 0 and any turn,
// so files take those; the panels and the command line offer whole steps within the above.
inline constexpr TRange<float> WatermarkStoredScaleRange{0, 100, 50};
inline constexpr TRange<float> WatermarkRotateRange{0, 360, 0}; // degrees
inline constexpr TRange<int> WatermarkGapRange{0, 300, 0};      // percent of a tile
inline constexpr TRange<int> WatermarkOpacityRange{0, 100, 85}; // percent
// The scale a watermark turned into tiles starts at: percent of one tile's fitted size.
inline constexpr float WatermarkFreshTileScale = 30;

struct TAlignInfo {
    TAlignMode ModeIdx = amCenter;
    int OffsetX = 0; // percent of the content area's width
    int OffsetY = 0; // percent of the content area's height
};

struct TTextInfo {
    static constexpr TRange<float> EdgeThicknessRange{0, 100, 40};
    // A row of the image list.
    static constexpr TRange<int> CountRange{0, std::numeric_limits<int>::max(), 0};
    // The size of Text, wildcards as typed: room for any caption, and a text at the bounds
    // still draws in a fraction of a second. Every reader refuses a text beyond them.
    static constexpr TRange<int> LineCountRange{0, 50, 1};
    static constexpr TRange<int> CharacterCountRange{0, 4000, 4}; // line breaks not counted

    QStringList Text{QStringLiteral("Text")};
    bool EdgeEnable = true;
    float EdgeThickness = EdgeThicknessRange.Default; // percent of the stroke unit
    TGPColor EdgeColor = MakeGPColor(255, 255, 255, 255);
    QString FontName = QStringLiteral("Arial");
    TGPColor FontColor = MakeGPColor(255, 0, 0, 0);
    int FontStyle = 0; // TGPFontStyleFlag bits
    TStringAlign FontAlign = saLeft;
    int Count = CountRange.Default;          // image whose lines are drawn when IsPre is false
    bool IsPre = true;                       // draw Text as it stands (preview, templates)
    std::vector<QStringList> WarterMarkList; // per image, wildcards replaced
};

// Why the lines are too large for a watermark's text, in the user's words, the text being
// called subject ("the text is too long: it has 4100 characters, and a watermark's text holds
// at most 50 lines and 4000 characters"); empty when they fit.
inline QString TextSizeRefusal(const QStringList& lines,
                               const QString& subject = QStringLiteral("the text")) {
    qsizetype characters = 0;
    for (const QString& line : lines)
        characters += line.size();
    QString size;
    if (lines.size() > TTextInfo::LineCountRange.Max)
        size = QStringLiteral("more than %1 lines").arg(TTextInfo::LineCountRange.Max);
    else if (characters > TTextInfo::CharacterCountRange.Max)
        size = QStringLiteral("%1 characters").arg(characters);
    else
        return {};
    return QStringLiteral("%1 is too long: it has %2, and a watermark's text holds at most %3 "
                          "lines and %4 characters")
        .arg(subject, size)
        .arg(TTextInfo::LineCountRange.Max)
        .arg(TTextInfo::CharacterCountRange.Max);
}

struct TTextWatermarkInfo {
    static constexpr TRange<float> ScaleRange = WatermarkScaleRange;
    static constexpr TRange<float> StoredScaleRange = WatermarkStoredScaleRange;
    static constexpr TRange<float> RotateRange = WatermarkRotateRange;
    static constexpr TRange<int> GapRange = WatermarkGapRange;
    static constexpr TRange<int> OpacityRange = WatermarkOpacityRange;
    // A text may stand far beside the picture.
    static constexpr TRange<int> OffsetRange{-100000, 100000, 0};

    TTextInfo TextInfo;
    std::optional<TShadowInfo> Shadow; // empty when the shadow is off
    TAlignInfo Align;
    TWrapMode Mode = wmManual;
    float Scale = ScaleRange.Default;   // percent of the fitted size (of one tile when tiling)
    float Rotate = RotateRange.Default; // degrees, clockwise on the screen
    int Gap = GapRange.Default;
    int Opacity = OpacityRange.Default;
};

struct TImageWatermarkInfo {
    static constexpr TRange<float> ScaleRange = WatermarkScaleRange;
    static constexpr TRange<float> StoredScaleRange = WatermarkStoredScaleRange;
    static constexpr TRange<float> RotateRange = WatermarkRotateRange;
    static constexpr TRange<int> GapRange = WatermarkGapRange;
    static constexpr TRange<int> OpacityRange = WatermarkOpacityRange;
    static constexpr TRange<int> OffsetRange{-100, 100, 0};

    QString ImageFileName;
    TAlignInfo Align;
    TWrapMode Mode = wmManual;
    float Scale = ScaleRange.Default;
    float rotate = RotateRange.Default;
    int Gap = GapRange.Default;
    int Opacity = OpacityRange.Default;
};

struct TWatermarkInfo {
    std::optional<TTextWatermarkInfo> TwmInfo;
    std::optional<TImageWatermarkInfo> IwmInfo;
};
