#pragma once

#include "core/UnitColor.h"

#include <QStringList>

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
    int Angle = 45;    // degrees, 0 points right, 90 down
    int Distance = 5;  // percent of the shorter side of the watermark box
    int Opacity = 85;  // percent
    float Blur = 4.0f; // radius in pixels on the 200-pixel-wide shadow picture
    TColor Color = clBlack;
};

struct TAlignInfo {
    TAlignMode ModeIdx = amCenter;
    int OffsetX = 0; // percent of the content area's width
    int OffsetY = 0; // percent of the content area's height
};

struct TTextInfo {
    QStringList Text{QStringLiteral("Text")};
    bool EdgeEnable = true;
    float EdgeThickness = 40; // percent of the stroke unit
    TGPColor EdgeColor = MakeGPColor(255, 255, 255, 255);
    QString FontName = QStringLiteral("Arial");
    TGPColor FontColor = MakeGPColor(255, 0, 0, 0);
    int FontStyle = 0; // TGPFontStyleFlag bits
    TStringAlign FontAlign = saLeft;
    int Count = 0;                           // image whose lines are drawn when IsPre is false
    bool IsPre = true;                       // draw Text as it stands (preview, templates)
    std::vector<QStringList> WarterMarkList; // per image, wildcards replaced
};

struct TTextWatermarkInfo {
    TTextInfo TextInfo;
    std::optional<TShadowInfo> Shadow; // empty when the shadow is off
    TAlignInfo Align;
    TWrapMode Mode = wmManual;
    float Scale = 50; // percent of the fitted size (of one tile when tiling)
    float Rotate = 0; // degrees, clockwise on the screen
    int Gap = 0;      // percent of a tile, 0..300
    int Opacity = 85; // percent
};

struct TImageWatermarkInfo {
    QString ImageFileName;
    TAlignInfo Align;
    TWrapMode Mode = wmManual;
    float Scale = 50;
    float rotate = 0;
    int Gap = 0;
    int Opacity = 85;
};

struct TWatermarkInfo {
    std::optional<TTextWatermarkInfo> TwmInfo;
    std::optional<TImageWatermarkInfo> IwmInfo;
};
