#pragma once

#include "core/WatermarkInfo.h"
#include "watermark/Tracker.h"

#include <QImage>
#include <QMarginsF>
#include <QPointF>

#include <memory>
#include <optional>

class QPainter;

// One watermark as a drawable object: a prepared picture, an optional prepared shadow and the
// geometry that places them on a surface. Manual placement stretches the picture into a box
// that moves, resizes by eight handles and turns about its pivot; tiling repeats a cell of the
// picture plus a gap over the whole clip and turns the pattern.
//
// Coordinates are pixels of the surface drawn on, x right, y down; angles are degrees,
// clockwise on the screen. A layer is not shared between threads: copy it with Clone().
class TKoLayer {
public:
    TKoLayer();
    virtual ~TKoLayer();
    TKoLayer& operator=(const TKoLayer&) = delete;

    // An independent copy; pictures are shared until either side replaces them.
    virtual std::unique_ptr<TKoLayer> Clone() const = 0;
    // Forgets the prepared picture where the kind of layer has one of its own to forget.
    virtual void Init() = 0;
    // Takes the shadow settings; none switches the shadow off and changes nothing else.
    virtual void UpdateShadowInfo(const std::optional<TShadowInfo>& PShadow);
    virtual void ChangeShadowBlur(long double Value);
    virtual void ChangeShadowColor(TColor Value);

    // Manual placement: the box by anchor and percent offsets in a content area of the given
    // size whose top-left corner is Origin; the pivot becomes the box centre.
    void Align(float BackWidth, float BackHeight, const TAlignInfo& Align, QPointF Origin);
    // The box at Scale percent of the largest box of the picture's ratio that fits the area.
    void Resize(TAlignMode Am, float Scale, float BackWidth, float BackHeight);
    // A drag of one handle to the cursor; the box keeps its ratio and the edges opposite the
    // handle stay where they are on the screen. Run UpdateAxis afterwards.
    void Resize(TTrackerNode Node, int CursorX, int CursorY);
    // The tile picture at Scale percent of the fitted size; run UpdateUnitImage afterwards.
    void ResizeUnitImage(float Scale, float BackWidth, float BackHeight);
    // Rebuilds the tile cells: the picture in the top-left corner, the gap right and below.
    void UpdateUnitImage();
    // A move drag: the box follows the cursor's travel since the previous step.
    void Move(int CursorX, int CursorY);
    // The box's top-left corner to (X, Y), the pivot to the box centre.
    void Move(float X, float Y);
    // The pivot to the box centre without moving the picture on the screen.
    void UpdateAxis();
    void UpdateShadowPosition();
    // Largest prepared picture; a picture reaching either bound is reduced to fit inside.
    void SetThumbSize(int Width, int Height);

    // Draws shadow, picture and, when selected, the handles. Manual layers draw in surface
    // coordinates; tiled layers lay their grid from Origin and turn about the middle of the
    // clip. The painter's transform on entry is kept.
    void Render(QPainter& Graphics, QPointF Origin) const;
    // Whether the point lies in the turned box, left and top edges included.
    bool CursorInRect(int X, int Y) const;
    TTrackerNode CursorInTracker(int X, int Y) const;

    float X() const { return FX; }
    float Y() const { return FY; }
    float Width() const { return FWidth; }
    float Height() const { return FHeight; }
    float UnitWidth() const { return FUnitWidth; }
    float UnitHeight() const { return FUnitHeight; }
    int UnitGap() const { return FUnitGap; }
    float ShadowX() const { return FShadowX; }
    float ShadowY() const { return FShadowY; }
    QPointF Axis() const { return FAxis; }
    QPointF CursorOrigin() const { return FCursorOrigin; }
    float Ratio() const { return FRatio; }
    bool AspectRatio() const { return FAspectRatio; }
    bool ShadowEnable() const { return FShadowEnable; }
    bool Selectable() const { return FSelectable; }
    bool Selected() const { return FSelected; }
    double Rotate() const { return FRotate; }
    int Opacity() const { return FOpacity; }
    TWrapMode WrapMode() const { return FWrapMode; }
    const TKoTracker& Tracker() const { return FTracker; }
    const QImage& Bmp() const { return FBmp; }
    const QImage& ShadowBmp() const { return FShadowBmp; }
    const QImage& UnitBmp() const { return FUnitBmp; }
    const QImage& UnitShadowBmp() const { return FUnitShadowBmp; }
    float MinWidth() const { return FMinWidth; }
    float MinHeight() const { return FMinHeight; }
    int ThumbWidth() const { return FThumbWidth; }
    int ThumbHeight() const { return FThumbHeight; }
    int ShadowOpacity() const { return FShadowOpacity; }
    long double ShadowAngle() const { return FShadowAngle; }
    long double ShadowBlur() const { return FShadowBlur; }
    int ShadowDistance() const { return FShadowDistance; }
    TColor ShadowColor() const { return FShadowColor; }
    // The size the tracker, the shadow offset and the handles use: the box, or one tile.
    float DrawnWidth() const { return FWrapMode == wmTile ? FUnitWidth : FWidth; }
    float DrawnHeight() const { return FWrapMode == wmTile ? FUnitHeight : FHeight; }

    void SetX(float Value) { FX = Value; }
    void SetY(float Value) { FY = Value; }
    // With the ratio kept, the other side follows.
    void SetWidth(float Value);
    void SetHeight(float Value);
    void SetUnitGap(int Value) { FUnitGap = Value; }
    void SetShadowOpacity(int Value) { FShadowOpacity = Value; }
    void SetRotate(double Value) { FRotate = Value; }
    void SetSelected(bool Value) { FSelected = Value; }
    void SetAspectRatio(bool Value) { FAspectRatio = Value; }
    void SetCursorOrigin(QPointF Value) { FCursorOrigin = Value; }
    // While tiling the cells carry the opacity, so they are rebuilt.
    void SetOpacity(int Value);
    // Tiling makes the layer unselectable; manual placement selectable again.
    void SetWrapMode(TWrapMode Value);
    void SetSelectable(bool Value);
    // The visible part of the surface, which the handles are kept within (Tracker).
    void SetTrackerReach(const QRectF& Value) { FTracker.SetReach(Value); }
    void SetShadowAngle(long double Value);
    void SetShadowDistance(int Value);

protected:
    // Copies for Clone().
    TKoLayer(const TKoLayer& Other) = default;
    // Width over height of a freshly prepared picture; also updates the minimum box.
    void SetRatio(float Value);
    // Where the shadow picture reaches beyond the picture's frame, in fractions of its width
    // (left, right) and height (top, bottom): room for a blur to fade out.
    void SetShadowMargins(const QMarginsF& Value) { FShadowMargins = Value; }

    float FX = 0, FY = 0;
    float FWidth = 100, FHeight = 100;
    float FUnitWidth = 100, FUnitHeight = 100;
    int FUnitGap = 0; // percent of the tile picture, 0..300
    float FShadowX = 0, FShadowY = 0;
    QPointF FAxis{50, 50};
    QPointF FCursorOrigin{0, 0};
    float FRatio = 1;
    bool FAspectRatio = true;
    bool FShadowEnable = false;
    bool FSelectable = true;
    bool FSelected = false;
    double FRotate = 0;
    int FOpacity = 100; // percent
    TWrapMode FWrapMode = wmManual;
    TKoTracker FTracker;
    QImage FBmp;           // ARGB32 premultiplied
    QImage FShadowBmp;     // ARGB32 premultiplied
    QImage FUnitBmp;       // one tile cell, opacity applied
    QImage FUnitShadowBmp; // one tile cell of the shadow, shadow opacity applied
    QMarginsF FShadowMargins;
    float FMinWidth = 30, FMinHeight = 30;
    int FThumbWidth = 1000, FThumbHeight = 1000;
    int FShadowOpacity = 0; // percent
    long double FShadowAngle = 0;
    long double FShadowBlur = 0;
    int FShadowDistance = 0; // percent of the shorter side of the drawn size
    TColor FShadowColor = clBlack;

private:
    void UpdateMinSize();
    // One tile cell: the tile picture plus the gap, in whole pixels.
    QSize CellSize() const;
    // The shadow picture's place for a picture drawn into Picture.
    QRectF ShadowRect(const QRectF& Picture) const;
    void RenderManual(QPainter& Graphics) const;
    void RenderTiled(QPainter& Graphics, QPointF Origin) const;
    void RenderTracker(QPainter& Graphics, const QTransform& Entry) const;
};
