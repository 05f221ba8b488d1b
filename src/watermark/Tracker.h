#pragma once

#include "core/WatermarkInfo.h"

#include <QColor>
#include <QPen>
#include <QRectF>

class QPainter;
class TKoLayer;

// The selection handles of a layer: eight resize squares on the corners and edge midpoints of
// its box, a round rotation handle above the top edge and a dashed outline. Positions are in
// the layer's unrotated frame; the handles are drawn under the layer's rotation. The layer is
// handed in by each call, so a copied layer's tracker can never point at the original.
//
// Where the surface has a visible part (the reach), a rotation handle that would lie outside it
// goes below the bottom edge instead, or else just inside the top edge, so it can be grabbed.
class TKoTracker {
public:
    TKoTracker();

    void SetDrawLines(bool Value) { FDrawLines = Value; }
    bool DrawLines() const { return FDrawLines; }
    // The visible part of the surface, in surface coordinates; empty: no bounds.
    void SetReach(const QRectF& Value) { FReach = Value; }
    const QRectF& Reach() const { return FReach; }

    // Draws under the painter's current transform.
    void Render(const TKoLayer& Layer, QPainter& Graphics) const;
    // The handle under the point, the rotation handle winning over every resize handle.
    TTrackerNode CursorInNode(const TKoLayer& Layer, int X, int Y) const;

    // Centre of a resize handle and its square (tnNW..tnSE), and the rotation handle's square.
    QPointF NodePoint(const TKoLayer& Layer, TTrackerNode Node) const;
    QRectF NodeRect(const TKoLayer& Layer, TTrackerNode Node) const;
    QRectF RotateNodeRect(const TKoLayer& Layer) const;

private:
    // Where the stem of the rotation handle starts: the middle of the top or bottom edge.
    QPointF StemPoint(const TKoLayer& Layer, const QRectF& RotateRect) const;

    bool FDrawLines = true;
    QRectF FReach;
    QPen FPen;
    QColor FRotateBrush{173, 255, 47};
    QColor FResizeBrush{Qt::white};
    int FRectWidth = 8; // handle size in pixels
    int FRectHeight = 8;
};
