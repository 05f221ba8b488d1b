#pragma once

#include "core/UnitWatermarkInfo.h"

#include <QColor>
#include <QPen>
#include <QRectF>

class QPainter;
class TKoLayer;

// The selection handles of a layer: eight resize squares on the corners and edge midpoints of
// its box, a round rotation handle above the top edge and a dashed outline. Positions are in
// the layer's unrotated frame; the handles are drawn under the layer's rotation. The layer is
// handed in by each call, so a copied layer's tracker can never point at the original.
class TKoTracker {
public:
    TKoTracker();

    void SetDrawLines(bool Value) { FDrawLines = Value; }
    bool DrawLines() const { return FDrawLines; }

    // Draws under the painter's current transform.
    void Render(const TKoLayer& Layer, QPainter& Graphics) const;
    // The handle under the point, the rotation handle winning over every resize handle.
    TTrackerNode CursorInNode(const TKoLayer& Layer, int X, int Y) const;

    // Centre of a resize handle and its square (tnNW..tnSE), and the rotation handle's square.
    QPointF NodePoint(const TKoLayer& Layer, TTrackerNode Node) const;
    QRectF NodeRect(const TKoLayer& Layer, TTrackerNode Node) const;
    QRectF RotateNodeRect(const TKoLayer& Layer) const;

private:
    bool FDrawLines = true;
    QPen FPen;
    QColor FRotateBrush{173, 255, 47};
    QColor FResizeBrush{Qt::white};
    int FRectWidth = 8; // handle size in pixels
    int FRectHeight = 8;
};
