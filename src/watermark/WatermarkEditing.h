#pragma once

#include "core/WatermarkInfo.h"

#include <QPointF>
#include <QSizeF>
#include <qnamespace.h>

// The arithmetic of editing a watermark on the preview: what a drag of the rotation handle,
// of a resize handle or of the box means in the panel's terms. Coordinates are those the
// layers are placed in; the content area is the picture minus its blank margins.

// Degrees clockwise from straight up of the cursor seen from the pivot; 0..360.
double DragAngle(double dx, double dy);

// The manual scale that re-applied to the area gives the box back; 60 without sizes.
float ScaleFromBox(QSizeF area, QSizeF box);

// The nearest of the nine anchors and the percent offsets that put a box of size `box` whose
// top-left corner lies at `corner` (relative to the area's top-left) back where it is.
// On equal distances the earlier anchor wins.
TAlignInfo AlignFromBox(QPointF corner, QSizeF box, QSizeF area);

// The resize cursor of a handle on a box turned by `rotate` degrees clockwise: the double
// arrow that lies closest to the direction the handle pulls in on screen.
Qt::CursorShape ResizeCursorShape(TTrackerNode node, double rotate);
