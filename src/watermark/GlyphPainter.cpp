#include "watermark/GlyphPainter.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Tiles are at least this many pixels a side and twice the largest outline, so that an
// outline reaches into few of them.
constexpr int MinTileSide = 256;
// Beyond an outline's control points: the anti-aliased edge and rounding.
constexpr qreal EdgeRoom = 2;

struct TOutline {
    QPainterPath Path;
    QRect Reach; // the surface pixels it may touch, outline pen included
};

// The closed outlines of the path one by one, as they were added.
std::vector<QPainterPath> SplitOutlines(const QPainterPath& path) {
    std::vector<QPainterPath> outlines;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            outlines.emplace_back();
            outlines.back().setFillRule(Qt::WindingFill);
            outlines.back().moveTo(e);
        } else if (e.isLineTo()) {
            outlines.back().lineTo(e);
        } else if (e.isCurveTo()) {
            outlines.back().cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    return outlines;
}

// How far the pen inks beyond the path, in the path's units.
qreal PenReach(const QPen* outline) {
    if (!outline)
        return 0;
    const qreal half = outline->widthF() / 2;
    return outline->joinStyle() == Qt::MiterJoin ? half * std::max<qreal>(1, outline->miterLimit())
                                                 : half;
}

std::vector<TOutline> PlacedOutlines(const QPainterPath& path, const QTransform& transform,
                                     qreal reach) {
    std::vector<TOutline> placed;
    for (QPainterPath& outline : SplitOutlines(path)) {
        const QRectF around = outline.controlPointRect().adjusted(-reach, -reach, reach, reach);
        const QRectF onSurface =
            transform.mapRect(around).adjusted(-EdgeRoom, -EdgeRoom, EdgeRoom, EdgeRoom);
        placed.push_back({std::move(outline), onSurface.toAlignedRect()});
    }
    return placed;
}

void PaintWhole(QPainter& painter, QPainterPath path, const QPen* outline, const QColor& fill) {
    if (outline)
        painter.strokePath(path, *outline);
    path.setFillRule(Qt::WindingFill);
    painter.fillPath(path, fill);
}
} // namespace

void PaintGlyphPath(QPainter& painter, const QPainterPath& path, const QPen* outline,
                    const QColor& fill) {
    const QTransform transform = painter.transform();
    const std::vector<TOutline> outlines = PlacedOutlines(path, transform, PenReach(outline));
    QRect all;
    int largest = 0;
    for (const TOutline& o : outlines) {
        all |= o.Reach;
        largest = std::max({largest, o.Reach.width(), o.Reach.height()});
    }
    const int side = std::max(MinTileSide, 2 * largest);
    if (all.width() <= side && all.height() <= side)
        return PaintWhole(painter, path, outline, fill);
    const int columns = (all.width() + side - 1) / side;
    const int rows = (all.height() + side - 1) / side;
    std::vector<std::vector<const TOutline*>> tiles(std::size_t(columns) * std::size_t(rows));
    for (const TOutline& o : outlines) {
        const QRect r = o.Reach.translated(-all.topLeft());
        for (int row = r.top() / side; row <= r.bottom() / side; ++row)
            for (int column = r.left() / side; column <= r.right() / side; ++column)
                tiles[std::size_t(row) * std::size_t(columns) + std::size_t(column)].push_back(&o);
    }
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        if (tiles[i].empty())
            continue;
        QPainterPath tilePath;
        for (const TOutline* o : tiles[i])
            tilePath.addPath(o->Path);
        const int row = int(i / std::size_t(columns)), column = int(i % std::size_t(columns));
        const QRect tile(all.left() + column * side, all.top() + row * side, side, side);
        painter.save();
        // The clip in surface pixels, so that tiles meet exactly whatever the transform.
        painter.resetTransform();
        painter.setClipRect(tile);
        painter.setTransform(transform);
        PaintWhole(painter, tilePath, outline, fill);
        painter.restore();
    }
}
