#pragma once

#include <QColor>

class QPainter;
class QPainterPath;
class QPen;

// Paints a text's glyph path as one strokePath (when outline is given) followed by one
// fillPath would, pixel for pixel, but tile by tile over the surface: each tile is painted
// with only the outlines that reach into it. The painter's rasterizer walks the whole of a
// path once per band of rows its memory holds, so a long text painted at once costs the
// square of its length; in tiles it costs its length.
void PaintGlyphPath(QPainter& painter, const QPainterPath& path, const QPen* outline,
                    const QColor& fill);
